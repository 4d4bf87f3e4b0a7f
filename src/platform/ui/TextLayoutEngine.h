#pragma once

#include <string_view>

#include "platform/ui/UITypes.h"
#include "platform/ui/font/TextLayout.h"

namespace engine {

// What the Text component needs from a font: the size a string wants and its glyph quads. The
// TrueType engine and a monospace stand-in (for runs without fonts) implement it.
class TextLayoutEngine {
public:
    virtual ~TextLayoutEngine() = default;
    // Size in layout units of the unwrapped text (or wrapped at maxWidth when style.wrap).
    virtual vec2 measure(std::string_view text, const TextStyle& style, float maxWidth) = 0;
    // Glyph quads in layout units, in the same frame as `rect`.
    virtual void layout(std::string_view text, const TextStyle& style, const TextRect& rect, TextLayout& out) = 0;
    // The texture the quads' uvs refer to.
    virtual TextureId texture() const = 0;
    // Changes when earlier layouts went stale (the glyph atlas grew).
    virtual std::uint32_t layoutVersion() const { return 0; }
};

}  // namespace engine
