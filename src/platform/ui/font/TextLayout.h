#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class FontSet;
class GlyphAtlas;

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Upper, Middle, Lower };

struct TextStyle {
    float size = 14.0f;             // em size in layout units
    glm::vec4 colour{1.0f};
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Upper;
    bool wrap = true;               // break lines that do not fit the rect's width
    float lineSpacing = 1.0f;       // times the font's line height
    float pixelsPerUnit = 1.0f;     // canvas scale: glyphs are baked at size * this pixels
};

// Layout units, y up; `min` is the bottom-left corner.
struct TextRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

// One glyph to draw: a rectangle in layout units and its part of the atlas. uv (0, 0) is the
// first byte of the atlas pixels (its top-left corner); uvMin pairs with the quad's top-left.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec4 colour{1.0f};
    char32_t codePoint = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;     // in text order; spaces make none
    std::vector<float> lineWidths;    // layout units, trailing spaces left out
    std::vector<float> lineOffsets;   // x of each line's start relative to the rect
    glm::vec2 size{0.0f};             // widest line by the height of all lines
    float lineHeight = 0.0f;
    int missingGlyphs = 0;            // characters drawn as boxes
    std::uint32_t atlasLayoutVersion = 0;  // redo the layout when the atlas's differs
};

// Lays UTF-8 text out in a rect: "\n" breaks a line, wrapping breaks at spaces and between CJK
// characters (a word longer than the line breaks anywhere), text that does not fit vertically
// overflows the rect as aligned. Reuses `out`'s storage.
void layoutText(std::string_view text, const TextStyle& style, const TextRect& rect, const FontSet& fonts,
                GlyphAtlas& atlas, TextLayout& out);

}  // namespace engine
