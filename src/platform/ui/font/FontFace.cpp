#include "platform/ui/font/FontFace.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/core/Log.h"

namespace engine {

struct FontFace::Impl {
    std::vector<unsigned char> data;  // stbtt_fontinfo points into this
    stbtt_fontinfo info{};
    float emScale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string path) : impl_(std::move(impl)), path_(std::move(path)) {}
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;
FontFace::~FontFace() = default;

std::optional<FontFace> FontFace::load(const std::string& path, int faceIndex) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::error("Font: cannot open " + path);
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The font header alone is 12 bytes; anything shorter cannot be walked safely.
    const int offset = impl->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::error("Font: " + path + " (face " + std::to_string(faceIndex) + ") is not a TrueType font");
        return std::nullopt;
    }
    return FontFace(std::move(impl), path);
}

int FontFace::glyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint));
}

FontLineMetrics FontFace::lineMetrics(float pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
    const float s = impl_->emScale(pixelSize);
    return {ascent * s, descent * s, lineGap * s};
}

float FontFace::advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return advance * impl_->emScale(pixelSize);
}

float FontFace::kerning(int leftGlyph, int rightGlyph, float pixelSize) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, leftGlyph, rightGlyph) * impl_->emScale(pixelSize);
}

GlyphBox FontFace::box(int glyph, float pixelSize) const {
    GlyphBox b;
    const float s = impl_->emScale(pixelSize);
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &b.x0, &b.y0, &b.x1, &b.y1);
    return b;
}

void FontFace::render(int glyph, float pixelSize, unsigned char* out, int stride) const {
    const GlyphBox b = box(glyph, pixelSize);
    const float s = impl_->emScale(pixelSize);
    stbtt_MakeGlyphBitmap(&impl_->info, out, b.width(), b.height(), stride, s, s, glyph);
}

}  // namespace engine
