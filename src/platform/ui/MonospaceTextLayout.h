#pragma once

#include "platform/ui/TextLayoutEngine.h"

namespace engine {

// Every character a box 0.6 em wide on lines 1.2 em high, drawn with the white texture. Lets UI
// layout run (and be tested) without any font file.
class MonospaceTextLayout final : public TextLayoutEngine {
public:
    static constexpr float kAdvance = 0.6f;
    static constexpr float kLineHeight = 1.2f;

    vec2 measure(std::string_view text, const TextStyle& style, float maxWidth) override;
    void layout(std::string_view text, const TextStyle& style, const TextRect& rect, TextLayout& out) override;
    TextureId texture() const override { return kWhiteTexture; }
};

}  // namespace engine
