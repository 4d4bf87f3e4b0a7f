/*
 * Turns a string into positioned glyph quads in two passes. The first decodes each paragraph,
 * measures it as one unbroken line of items in pixels and cuts that into lines; the second aligns
 * the lines in the rect and emits quads in layout units. Glyphs are baked in the first pass only,
 * so the atlas cannot grow during the second and the uvs computed there agree with each other. The
 * items hold pointers into the atlas cache, which are used only within the call.
 */
#include "platform/ui/font/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font/FontSet.h"
#include "platform/ui/font/GlyphAtlas.h"
#include "platform/ui/font/Utf8.h"

namespace engine {
namespace {

struct Item {
    char32_t codePoint;
    const AtlasGlyph* glyph;
    float x;        // pen position on the paragraph's single unbroken line, pixels
    float advance;  // including kerning against the next item
};

// U+00A0 is left out, so a no-break space neither opens a break nor is trimmed.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Ideographs, kana, hangul and full-width forms may break on either side without a space.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation stays at the end of the line it closes.
bool mustNotStartLine(char32_t c) {
    // Without this list a comma after an ideograph could open a line, since breaksAnywhere allows
    // a break on either side of one.
    switch (c) {
        case U'，': case U'。': case U'、': case U'！': case U'？': case U'：': case U'；': case U'）':
        case U'」': case U'』': case U'》': case U'】':
        case U',': case U'.': case U'!': case U'?': case U':': case U';': case U')':
            return true;
        default: return false;
    }
}

struct Line {
    std::size_t begin;
    std::size_t end;  // one past the last item drawn on it
};

}  // namespace

void layoutText(std::string_view text, const TextStyle& style, const TextRect& rect, const FontSet& fonts,
                GlyphAtlas& atlas, TextLayout& out) {
    out.quads.clear();
    out.lineWidths.clear();
    out.lineOffsets.clear();
    out.missingGlyphs = 0;

    const float ppu = style.pixelsPerUnit > 0.0f ? style.pixelsPerUnit : 1.0f;
    // Glyphs are baked at whole pixel sizes: size 13 at 1.25 pixels per unit gives 16.25, rounded
    // to 16, which comes out as 12.8 units.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(style.size * ppu)));
    const float px = static_cast<float>(pixelSize);
    const float unit = 1.0f / ppu;  // layout units per pixel
    const FontLineMetrics metrics = fonts.lineMetrics(px);
    const float lineHeight = metrics.lineHeight() * style.lineSpacing * unit;
    const float maxWidth = rect.size.x * ppu;  // pixels
    const float spaceAdvance = atlas.glyph(fonts, U' ', pixelSize).advance;

    // Lines first: their count places the block vertically, their width places each line.
    thread_local std::vector<Item> items;
    thread_local std::vector<Line> lines;
    thread_local std::vector<Item> all;
    lines.clear();
    all.clear();

    std::size_t pos = 0;
    while (true) {
        // One paragraph, up to "\n" or the end. A text ending in "\n" ends with an empty line.
        items.clear();
        bool sawNewline = false;
        float pen = 0.0f;
        const AtlasGlyph* previous = nullptr;
        while (pos < text.size()) {
            const char32_t c = decodeUtf8At(text, pos);
            if (c == U'\n') {
                sawNewline = true;
                break;
            }
            // Dropped so that "\r\n" counts as one line break.
            if (c == U'\r') continue;
            const AtlasGlyph* g = &atlas.glyph(fonts, c == U'\t' ? U' ' : c, pixelSize);
            // Glyph indices of different faces are unrelated, so only a pair from the same face is
            // kerned.
            if (previous && previous->ref.face == g->ref.face && !g->ref.missing()) {
                const float kern = fonts.face(g->ref.face).kerning(previous->ref.glyph, g->ref.glyph, px);
                items.back().advance += kern;
                // The pen moves before the new item is stored, so the kerning shifts the
                // right-hand glyph of the pair.
                pen += kern;
            }
            const float advance = c == U'\t' ? 4.0f * spaceAdvance : g->advance;
            items.push_back({c, g, pen, advance});
            pen += advance;
            previous = g;
        }

        // Lines index into all, which holds every paragraph, while start and end count from this
        // paragraph's first item. The x values restart at 0 in each paragraph, so only differences
        // within a line mean anything.
        const std::size_t base = all.size();
        all.insert(all.end(), items.begin(), items.end());
        std::size_t start = 0;
        // Runs at least once, so an empty paragraph still adds a line with no items and takes up
        // height.
        while (true) {
            std::size_t end = items.size();
            if (style.wrap && maxWidth > 0.0f) {
                std::size_t lastBreak = 0;  // a break before this item; 0 = none yet
                const float origin = start < items.size() ? items[start].x : 0.0f;
                for (std::size_t i = start; i < items.size(); ++i) {
                    const Item& it = items[i];
                    if (i > start) {
                        const bool afterSpace = isSpace(items[i - 1].codePoint) && !isSpace(it.codePoint);
                        const bool cjk = breaksAnywhere(it.codePoint) || breaksAnywhere(items[i - 1].codePoint);
                        if ((afterSpace || cjk) && !mustNotStartLine(it.codePoint)) lastBreak = i;
                    }
                    // Spaces may hang past the edge; they are trimmed from the line.
                    if (isSpace(it.codePoint) || i == start) continue;
                    // With 10-pixel letters, a 5-pixel space and 40 pixels of room, "ab cd" has
                    // its d ending at 45, so the line is cut at the last break, before c.
                    if (it.x - origin + it.glyph->advance > maxWidth) {
                        // Without a break the word is cut at i. The first item of a line is never
                        // tested, so i is past start and each line takes at least one item, which
                        // lets the loop end even in a very narrow rect.
                        end = lastBreak > start ? lastBreak : i;
                        break;
                    }
                }
            }
            lines.push_back({base + start, base + end});
            start = end;
            while (start < items.size() && isSpace(items[start].codePoint)) ++start;  // the break eats spaces
            if (start >= items.size()) break;
        }
        if (!sawNewline) break;
    }

    // Widths without trailing spaces.
    float widest = 0.0f;
    for (const Line& line : lines) {
        std::size_t last = line.end;
        while (last > line.begin && isSpace(all[last - 1].codePoint)) --last;
        float width = 0.0f;
        if (last > line.begin) {
            const Item& first = all[line.begin];
            const Item& end = all[last - 1];
            width = (end.x - first.x + end.glyph->advance) * unit;
        }
        out.lineWidths.push_back(width);
        widest = std::max(widest, width);
    }

    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float top = rect.min.y + rect.size.y;
    float blockTop = top;
    // y points up, so this is the block's top edge: with min.y at 0, a block 40 high in a rect 100
    // high starts at 70 and ends at 30.
    if (style.vertical == VerticalAlign::Middle) blockTop = rect.min.y + (rect.size.y + blockHeight) * 0.5f;
    if (style.vertical == VerticalAlign::Lower) blockTop = rect.min.y + blockHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float width = out.lineWidths[l];
        float offset = 0.0f;
        if (style.horizontal == HorizontalAlign::Centre) offset = (rect.size.x - width) * 0.5f;
        if (style.horizontal == HorizontalAlign::Right) offset = rect.size.x - width;
        out.lineOffsets.push_back(offset);
        const float baseline = blockTop - static_cast<float>(l) * lineHeight - metrics.ascent * unit;
        const Line& line = lines[l];
        if (line.begin == line.end) continue;
        const float origin = all[line.begin].x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& it = all[i];
            const AtlasGlyph& g = *it.glyph;
            // Counted before the size check, so a box the atlas had no room for still counts.
            if (g.box) ++out.missingGlyphs;
            if (g.width == 0 || g.height == 0 || isSpace(it.codePoint)) continue;
            GlyphQuad q;
            q.codePoint = it.codePoint;
            q.line = static_cast<int>(l);
            q.colour = style.colour;
            // Subtracting the x of the line's first item brings a wrapped line back to the left
            // edge before the alignment offset is added.
            const float left = rect.min.x + offset + (it.x - origin + g.bearing.x) * unit;
            const float upper = baseline + g.bearing.y * unit;
            q.min = {left, upper - static_cast<float>(g.height) * unit};
            q.max = {left + static_cast<float>(g.width) * unit, upper};
            q.uvMin = atlas.uv(g.x, g.y);
            q.uvMax = atlas.uv(g.x + g.width, g.y + g.height);
            out.quads.push_back(q);
        }
    }
    out.size = {widest, blockHeight};
    out.lineHeight = lineHeight;
    out.atlasLayoutVersion = atlas.layoutVersion();
}

}  // namespace engine
