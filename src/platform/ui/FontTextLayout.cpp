/*
 * Runs text through the shared layout routine with one font set and one glyph atlas. Measuring is
 * a full layout into a reused scratch result, of which only the size is returned.
 */
#include "platform/ui/FontTextLayout.h"

#include <utility>

namespace engine {

FontTextLayout::FontTextLayout(FontSet fonts, TextureId texture, AtlasFormat format)
    : fonts_(std::move(fonts)), atlas_(format), texture_(texture) {}

vec2 FontTextLayout::measure(std::string_view text, const TextStyle& style, float maxWidth) {
    TextStyle s = style;
    // A width of zero or less turns wrapping off.
    s.wrap = style.wrap && maxWidth > 0.0f;
    const TextRect rect{vec2(0.0f), vec2(s.wrap ? maxWidth : 1e6f, 0.0f)};
    layoutText(text, s, rect, fonts_, atlas_, scratch_);
    return scratch_.size;
}

void FontTextLayout::layout(std::string_view text, const TextStyle& style, const TextRect& rect, TextLayout& out) {
    layoutText(text, style, rect, fonts_, atlas_, out);
}

}  // namespace engine
