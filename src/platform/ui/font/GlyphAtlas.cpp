/*
 * Bakes glyphs the first time they are asked for and packs them into rows, called shelves, of one
 * pixel buffer. glyph looks in the cache, picks a face, reserves a rectangle, renders coverage
 * into scratch_ and blits it into pixels_. Nothing is evicted, so a baked rectangle stays put
 * while the height doubles up to kMaxSize. References returned by glyph stay valid as later glyphs
 * are added, since unordered_map does not move its elements on a rehash; layoutText relies on
 * this.
 */
#include "platform/ui/font/GlyphAtlas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr char32_t kBoxKey = 0x110000;  // past every code point

std::uint64_t key(char32_t codePoint, int pixelSize) {
    // The size takes the low 16 bits and the code point the bits above, so the two cannot collide;
    // glyph clamps the size to 1..1024, which fits.
    return (static_cast<std::uint64_t>(codePoint) << 16) | static_cast<std::uint16_t>(pixelSize);
}

}  // namespace

GlyphAtlas::GlyphAtlas(AtlasFormat format, int width, int height)
    : format_(format), width_(width), height_(height) {
    assert(width > 2 && height > 2 && width <= kMaxSize && height <= kMaxSize);
    pixels_.assign(static_cast<std::size_t>(width_ * height_ * bytesPerPixel()), 0);
    if (format_ == AtlasFormat::Rgba8) {
        // White everywhere so that filtering at glyph edges never pulls in black.
        for (std::size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    }
}

bool GlyphAtlas::grow() {
    if (height_ >= kMaxSize) return false;
    // Rows are appended, so baked glyphs keep their pixel rectangles; only uvs change.
    const int newHeight = std::min(kMaxSize, height_ * 2);
    const std::size_t oldBytes = pixels_.size();
    pixels_.resize(static_cast<std::size_t>(width_ * newHeight * bytesPerPixel()), 0);
    if (format_ == AtlasFormat::Rgba8) {
        for (std::size_t i = oldBytes; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    }
    height_ = newHeight;
    ++layoutVersion_;
    ++pixelVersion_;
    return true;
}

bool GlyphAtlas::reserve(int w, int h, int& x, int& y) {
    if (w + 2 > width_) return false;
    // One column of gutter must remain on the right: at width 512 with shelfX_ at 500, a glyph 11
    // wide just fits and one 12 wide opens a new shelf.
    if (shelfX_ + w + 1 > width_) {  // next shelf
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > height_) {
        if (!grow()) return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::blit(const std::uint8_t* coverage, int w, int h, int x, int y) {
    const int bpp = bytesPerPixel();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const std::uint8_t a = coverage[row * w + col];
            const std::size_t at = static_cast<std::size_t>(((y + row) * width_ + (x + col)) * bpp);
            // Coverage goes into the last byte of the pixel: offset 0 for Alpha8, offset 3, the
            // alpha, for Rgba8. The white colour bytes are left alone.
            pixels_[at + static_cast<std::size_t>(bpp - 1)] = a;
        }
    }
    ++pixelVersion_;
}

AtlasGlyph GlyphAtlas::bakeBox(int pixelSize) {
    // An outlined box, the usual sign of a character no font can draw.
    const int w = std::max(3, static_cast<int>(std::lround(pixelSize * 0.5f)));
    const int h = std::max(3, static_cast<int>(std::lround(pixelSize * 0.7f)));
    // At size 32 the box is 16 by 22 with a 2-pixel outline, a bearing of 1.6 and an advance of
    // 19.2.
    const int line = std::max(1, pixelSize / 16);
    AtlasGlyph g;
    g.box = true;
    g.width = w;
    g.height = h;
    g.bearing = {std::max(1.0f, pixelSize * 0.05f), static_cast<float>(h)};
    g.advance = static_cast<float>(w) + 2.0f * g.bearing.x;
    if (!reserve(w, h, g.x, g.y)) {
        g.width = g.height = 0;  // nowhere to draw even the box: keep the space only
        return g;
    }
    scratch_.assign(static_cast<std::size_t>(w * h), 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const bool edge = row < line || row >= h - line || col < line || col >= w - line;
            scratch_[static_cast<std::size_t>(row * w + col)] = edge ? 255 : 0;
        }
    }
    blit(scratch_.data(), w, h, g.x, g.y);
    return g;
}

const AtlasGlyph& GlyphAtlas::glyph(const FontSet& fonts, char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto found = glyphs_.find(key(codePoint, pixelSize));
    if (found != glyphs_.end()) return found->second;

    const GlyphRef ref = fonts.find(codePoint);
    if (ref.missing() && (codePoint == U' ' || codePoint == U'\u00A0' || codePoint == U'\u3000')) {
        // Spaces need no font to stay spaces.
        AtlasGlyph blank;
        blank.advance = static_cast<float>(pixelSize) * (codePoint == U'\u3000' ? 1.0f : 0.3f);
        return glyphs_.emplace(key(codePoint, pixelSize), blank).first->second;
    }
    if (ref.missing()) {
        // Every missing character at a size shares one box.
        auto box = glyphs_.find(key(kBoxKey, pixelSize));
        if (box == glyphs_.end()) box = glyphs_.emplace(key(kBoxKey, pixelSize), bakeBox(pixelSize)).first;
        // The copy under the character's own key makes the next lookup a direct hit; both entries
        // point at the same atlas rectangle.
        return glyphs_.emplace(key(codePoint, pixelSize), box->second).first->second;
    }

    const FontFace& face = fonts.face(ref.face);
    const float size = static_cast<float>(pixelSize);
    const GlyphBox b = face.box(ref.glyph, size);
    AtlasGlyph g;
    g.ref = ref;
    g.advance = face.advance(ref.glyph, size);
    // The glyph box has y down and the bearing has y up, so a top edge at y0 = -10 becomes a
    // bearing of 10.
    g.bearing = {static_cast<float>(b.x0), static_cast<float>(-b.y0)};
    if (b.width() > 0 && b.height() > 0) {
        // Without room the size stays 0 while the advance is kept, so the text holds its spacing;
        // the entry is cached like any other and not baked again.
        if (reserve(b.width(), b.height(), g.x, g.y)) {
            g.width = b.width();
            g.height = b.height();
            scratch_.assign(static_cast<std::size_t>(g.width * g.height), 0);
            face.render(ref.glyph, size, scratch_.data(), g.width);
            blit(scratch_.data(), g.width, g.height, g.x, g.y);
        } else if (!reportedFull_) {
            reportedFull_ = true;
            Log::warning("Font: glyph atlas full at " + std::to_string(width_) + "x" + std::to_string(height_) +
                         "; further glyphs are left blank");
        }
    }
    return glyphs_.emplace(key(codePoint, pixelSize), g).first->second;
}

}  // namespace engine
