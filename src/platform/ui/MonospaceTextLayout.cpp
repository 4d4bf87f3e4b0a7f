/*
 * Lays text out in equal character cells, without using a font. The decoded text is first split
 * into lines, at newlines and, when wrapping, after a fixed number of characters. measure takes
 * its size from those lines, while layout also aligns them and writes one quad per character other
 * than a space. Both share the split and the cell size, so they agree when given the same width.
 */
#include "platform/ui/MonospaceTextLayout.h"

#include <algorithm>

#include "platform/ui/font/Utf8.h"

namespace engine {
namespace {

// Lines as code point ranges; wraps whole characters when the style wraps.
void splitLines(const std::u32string& text, float advance, float maxWidth, bool wrap,
                std::vector<std::pair<std::size_t, std::size_t>>& lines) {
    lines.clear();
    std::size_t start = 0;
    // Zero means no limit. The small addition keeps a width of exactly n cells from rounding down
    // to n - 1, and the minimum of one makes sure the wrapping loop moves on when even one
    // character is too wide.
    const std::size_t perLine =
        wrap && maxWidth > 0.0f ? std::max<std::size_t>(1, static_cast<std::size_t>(maxWidth / advance + 1e-4f)) : 0;
    // Going one step past the end closes the last line, so empty text still gives one empty line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            std::size_t s = start;
            // The strict comparison avoids an empty line after a full one: at 4 per line, 10
            // characters split into 4, 4 and 2, and 8 into 4 and 4.
            while (perLine && i - s > perLine) {
                lines.push_back({s, s + perLine});
                s += perLine;
            }
            lines.push_back({s, i});
            start = i + 1;
        }
    }
}

}  // namespace

vec2 MonospaceTextLayout::measure(std::string_view text, const TextStyle& style, float maxWidth) {
    const std::u32string chars = decodeUtf8(text);
    const float advance = style.size * kAdvance;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    splitLines(chars, advance, maxWidth, style.wrap, lines);
    std::size_t widest = 0;
    for (const auto& [a, b] : lines) widest = std::max(widest, b - a);
    return {static_cast<float>(widest) * advance,
            static_cast<float>(lines.size()) * style.size * kLineHeight * style.lineSpacing};
}

void MonospaceTextLayout::layout(std::string_view text, const TextStyle& style, const TextRect& rect, TextLayout& out) {
    // The caller may pass in a used result, so its old contents go first.
    out.quads.clear();
    out.lineWidths.clear();
    out.lineOffsets.clear();
    out.missingGlyphs = 0;
    const std::u32string chars = decodeUtf8(text);
    const float advance = style.size * kAdvance;
    const float lineHeight = style.size * kLineHeight * style.lineSpacing;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    splitLines(chars, advance, rect.size.x, style.wrap, lines);

    const float total = static_cast<float>(lines.size()) * lineHeight;
    const float v = style.vertical == VerticalAlign::Upper ? 0.0f : style.vertical == VerticalAlign::Middle ? 0.5f : 1.0f;
    const float h = style.horizontal == HorizontalAlign::Left ? 0.0f : style.horizontal == HorizontalAlign::Centre ? 0.5f : 1.0f;
    // The y axis points up, so the text hangs down from here. For a rect from 0 to 100 and 40 of
    // text, top is 100, 70 or 40 for upper, middle and lower.
    const float top = rect.min.y + rect.size.y - (rect.size.y - total) * v;
    float widest = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float width = static_cast<float>(lines[l].second - lines[l].first) * advance;
        const float x0 = rect.min.x + (rect.size.x - width) * h;
        widest = std::max(widest, width);
        out.lineWidths.push_back(width);
        out.lineOffsets.push_back(x0 - rect.min.x);
        const float lineTop = top - static_cast<float>(l) * lineHeight;
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            // A skipped space still takes up its cell, because positions come from the character
            // index and not from the quads written.
            if (chars[i] == U' ') continue;
            GlyphQuad q;
            q.min = {x0 + static_cast<float>(i - lines[l].first) * advance, lineTop - lineHeight};
            q.max = {q.min.x + advance, lineTop};
            q.uvMin = {0.0f, 0.0f};
            q.uvMax = {1.0f, 1.0f};
            q.colour = style.colour;
            q.codePoint = chars[i];
            q.line = static_cast<int>(l);
            out.quads.push_back(q);
        }
    }
    out.size = {widest, total};
    out.lineHeight = lineHeight;
}

}  // namespace engine
