#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Vertical metrics in pixels at one size; ascent above the baseline is positive, descent negative.
struct FontLineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    float lineHeight() const { return ascent - descent + lineGap; }
};

// A glyph's bitmap box at one size, in pixels relative to the pen on the baseline, y down (as
// the rasteriser produces it).
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// One face of an outline font file (a .ttc holds several), rasterised by FreeType. Sizes are em
// sizes in pixels.
class FontFace {
public:
    // Nothing (and a logged error naming the file) when the file is missing or not a font.
    static std::optional<FontFace> load(const std::string& path, int faceIndex = 0);

    FontFace(FontFace&&) noexcept;
    FontFace& operator=(FontFace&&) noexcept;
    ~FontFace();

    const std::string& path() const { return path_; }
    // 0 when the face has no glyph for the code point.
    int glyphIndex(char32_t codePoint) const;
    FontLineMetrics lineMetrics(float pixelSize) const;
    float advance(int glyph, float pixelSize) const;
    float kerning(int leftGlyph, int rightGlyph, float pixelSize) const;
    GlyphBox box(int glyph, float pixelSize) const;
    // Writes box(glyph).width() x height() coverage bytes, `stride` bytes a row.
    void render(int glyph, float pixelSize, unsigned char* out, int stride) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, std::string path);
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace engine
