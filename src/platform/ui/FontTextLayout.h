#pragma once

#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/font/FontSet.h"
#include "platform/ui/font/GlyphAtlas.h"

namespace engine {

// Text from TrueType faces baked on demand into one glyph atlas. The renderer uploads atlas()
// under `texture` whenever its pixel version changes.
class FontTextLayout final : public TextLayoutEngine {
public:
    FontTextLayout(FontSet fonts, TextureId texture, AtlasFormat format = AtlasFormat::Rgba8);

    vec2 measure(std::string_view text, const TextStyle& style, float maxWidth) override;
    void layout(std::string_view text, const TextStyle& style, const TextRect& rect, TextLayout& out) override;
    TextureId texture() const override { return texture_; }
    std::uint32_t layoutVersion() const override { return atlas_.layoutVersion(); }

    const GlyphAtlas& atlas() const { return atlas_; }
    const FontSet& fonts() const { return fonts_; }

private:
    FontSet fonts_;
    GlyphAtlas atlas_;
    TextureId texture_;
    TextLayout scratch_;
};

}  // namespace engine
