/*
 * Opens an outline font through FreeType and answers glyph, metric and bitmap queries at a given
 * pixel size. Advances, kerning and line metrics come from font units scaled by emScale(), while
 * box() and render() rasterise into the face's single glyph slot. Those two share what the slot
 * holds, so even const calls change state and must not overlap on one face.
 */
#include "platform/ui/font/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstring>
#include <memory>

#include "platform/core/Log.h"

namespace engine {

namespace {

// One FreeType library for every face; each face keeps it alive.
std::shared_ptr<FT_LibraryRec_> library() {
    // Weak, so the library closes with its last face and a later call starts a new one.
    static std::weak_ptr<FT_LibraryRec_> shared;
    if (auto lib = shared.lock()) return lib;
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return nullptr;
    std::shared_ptr<FT_LibraryRec_> lib(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    shared = lib;
    return lib;
}

constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING;

}  // namespace

struct FontFace::Impl {
    std::shared_ptr<FT_LibraryRec_> lib;
    FT_Face face = nullptr;
    // The glyph and size the face's slot holds now, so box() then render() load once.
    mutable int loadedGlyph = -1;
    mutable float loadedSize = -1.0f;
    mutable bool loadedOk = false;

    ~Impl() {
        // Runs before the members are destroyed, so the face is released while its library is
        // still open. It is null when opening failed.
        if (face) FT_Done_Face(face);
    }
    // Pixels per font unit: at 2048 units per em and 16 pixels, an advance of 1024 units becomes
    // 8.
    float emScale(float pixelSize) const { return face->units_per_EM ? pixelSize / face->units_per_EM : 0.0f; }
    // Loads and renders `glyph` at `pixelSize` into the face's slot.
    bool load(int glyph, float pixelSize) const {
        // A failure is remembered too, so asking again for the same glyph and size returns false
        // without another attempt.
        if (glyph == loadedGlyph && pixelSize == loadedSize) return loadedOk;
        loadedGlyph = glyph;
        loadedSize = pixelSize;
        // The size is in 1/64 points, rounded to nearest, and at 72 dpi a point is one pixel: 12.5
        // becomes 800. Only 8-bit grey passes, since render() copies one byte per pixel.
        loadedOk = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize * 64.0f + 0.5f), 72, 72) == 0 &&
                   FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), kLoadFlags) == 0 &&
                   FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
                   face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
        return loadedOk;
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string path) : impl_(std::move(impl)), path_(std::move(path)) {}
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;
FontFace::~FontFace() = default;

std::optional<FontFace> FontFace::load(const std::string& path, int faceIndex) {
    auto impl = std::make_unique<Impl>();
    impl->lib = library();
    if (!impl->lib) {
        Log::error("Font: the font rasteriser does not start; no text for " + path);
        return std::nullopt;
    }
    const FT_Error error = FT_New_Face(impl->lib.get(), path.c_str(), faceIndex, &impl->face);
    if (error == FT_Err_Cannot_Open_Resource) {
        Log::error("Font: cannot open " + path);
        return std::nullopt;
    }
    // Bitmap-only faces are refused here, as every query relies on scaling from the em size.
    if (error != 0 || !impl->face || !FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
        Log::error("Font: " + path + " (face " + std::to_string(faceIndex) + ") is not a usable outline font");
        return std::nullopt;
    }
    return FontFace(std::move(impl), path);
}

int FontFace::glyphIndex(char32_t codePoint) const {
    // FreeType gives 0, the missing-glyph index, for a code point the font does not map.
    return static_cast<int>(FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(codePoint)));
}

FontLineMetrics FontFace::lineMetrics(float pixelSize) const {
    const FT_Face f = impl_->face;
    const float s = impl_->emScale(pixelSize);
    const float ascent = f->ascender * s;
    const float descent = f->descender * s;
    // Descent is normally negative, so the last value is the gap left between lines: 1900, -500
    // and a height of 2500 leave 100 units.
    return {ascent, descent, f->height * s - (ascent - descent)};
}

float FontFace::advance(int glyph, float pixelSize) const {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(impl_->face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) != 0) return 0.0f;
    return static_cast<float>(advance) * impl_->emScale(pixelSize);
}

float FontFace::kerning(int leftGlyph, int rightGlyph, float pixelSize) const {
    if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(impl_->face, static_cast<FT_UInt>(leftGlyph), static_cast<FT_UInt>(rightGlyph),
                       FT_KERNING_UNSCALED, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) * impl_->emScale(pixelSize);
}

GlyphBox FontFace::box(int glyph, float pixelSize) const {
    GlyphBox b;
    if (!impl_->load(glyph, pixelSize)) return b;
    const FT_GlyphSlot slot = impl_->face->glyph;
    b.x0 = slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline, but the box has y down: a top of 10
    // with 12 rows gives y0 = -10 and y1 = 2.
    b.y0 = -slot->bitmap_top;
    b.x1 = b.x0 + static_cast<int>(slot->bitmap.width);
    b.y1 = b.y0 + static_cast<int>(slot->bitmap.rows);
    return b;
}

// `out` needs room for the rows and width box() reports, with rows `stride` bytes apart. Bytes
// beyond the width stay as they were, and a failed load writes nothing.
void FontFace::render(int glyph, float pixelSize, unsigned char* out, int stride) const {
    if (!impl_->load(glyph, pixelSize)) return;
    const FT_Bitmap& bitmap = impl_->face->glyph->bitmap;
    const int width = static_cast<int>(bitmap.width);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // A negative pitch means the bottom row is stored first, so rows are read from the far end
        // to write top-down.
        const unsigned char* from = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                      : bitmap.buffer + (bitmap.rows - 1 - row) * -bitmap.pitch;
        std::memcpy(out + static_cast<std::size_t>(row) * stride, from, static_cast<std::size_t>(width));
    }
}

}  // namespace engine
