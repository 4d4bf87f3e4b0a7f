#pragma once

#include <string>
#include <vector>

#include "platform/ui/font/FontFace.h"

namespace engine {

struct FontSource {
    std::string path;
    int faceIndex = 0;
};

// Which face draws a code point: the first face in the set that has it. face -1 means none does
// and the text shows a box in its place.
struct GlyphRef {
    int face = -1;
    int glyph = 0;
    bool missing() const { return face < 0; }
};

// An ordered list of faces: the first is the text's own font and gives the line metrics, the
// others fill in glyphs it lacks (the Chinese city names). Fonts that fail to load are logged and
// left out; an empty set still lays text out, all in boxes.
class FontSet {
public:
    // Found through fontconfig: DejaVu Sans (or the sans-serif it stands for), then a CJK face.
    static std::vector<FontSource> defaultSources();
    static FontSet load(const std::vector<FontSource>& sources);
    static FontSet loadDefault() { return load(defaultSources()); }

    bool add(const FontSource& source);
    bool empty() const { return faces_.empty(); }
    std::size_t size() const { return faces_.size(); }
    const FontFace& face(int index) const { return faces_[static_cast<std::size_t>(index)]; }

    GlyphRef find(char32_t codePoint) const;
    // Metrics of the first face; a fixed 0.8 / -0.2 em when there is none.
    FontLineMetrics lineMetrics(float pixelSize) const;

private:
    std::vector<FontFace> faces_;
};

}  // namespace engine
