#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/font/FontSet.h"

namespace engine {

enum class AtlasFormat { Alpha8, Rgba8 };  // Rgba8 is white with the coverage in alpha

// A baked glyph: where its pixels sit in the atlas and how it stands on the baseline, in pixels
// at the size it was baked for.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // rectangle in the atlas, rows from the top
    glm::vec2 bearing{0.0f};                   // pen to the bitmap's top-left corner, y up
    float advance = 0.0f;
    GlyphRef ref;                              // face and glyph; missing() when no face has it
    bool box = false;                          // drawn as the missing-character box
};

// Glyph images packed into one texture on demand. The renderer uploads pixels() when
// pixelVersion() changes. Texture coordinates are relative to the current size: when
// layoutVersion() changes (the atlas grew), earlier layouts hold stale uvs and must be redone.
class GlyphAtlas {
public:
    static constexpr int kMaxSize = 4096;

    explicit GlyphAtlas(AtlasFormat format = AtlasFormat::Alpha8, int width = 512, int height = 512);

    // The glyph for a code point at an em size in whole pixels; a box when no face has it or
    // the atlas is full.
    const AtlasGlyph& glyph(const FontSet& fonts, char32_t codePoint, int pixelSize);

    glm::vec2 uv(int x, int y) const { return {float(x) / float(width_), float(y) / float(height_)}; }

    AtlasFormat format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerPixel() const { return format_ == AtlasFormat::Rgba8 ? 4 : 1; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint32_t pixelVersion() const { return pixelVersion_; }
    std::uint32_t layoutVersion() const { return layoutVersion_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    bool reserve(int w, int h, int& x, int& y);
    bool grow();
    void blit(const std::uint8_t* coverage, int w, int h, int x, int y);
    AtlasGlyph bakeBox(int pixelSize);

    AtlasFormat format_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::vector<std::uint8_t> scratch_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;  // one pixel of gutter against bleeding
    std::uint32_t pixelVersion_ = 1;
    std::uint32_t layoutVersion_ = 1;
    bool reportedFull_ = false;
};

}  // namespace engine
