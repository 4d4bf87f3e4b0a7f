/*
 * Makes bitmap fonts and indexes their characters by code. makeBitmapFontFromTTF draws printable
 * ASCII into one grid texture and lists a sprite per character, named by its decimal code.
 * CreateDictionary parses those names back into map keys. The maker leaves dict empty, so
 * CreateDictionary has to run before anything looks characters up there.
 */
#include "toolkit/FontType.h"

#include <charconv>
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/font/FontSet.h"

bool FontType::CreateDictionary() {
    dict.clear();
    // Set before parsing, so it records that a build was tried, not that it succeeded. After a
    // failure dict is empty, never half filled.
    built = true;
    for (const NamedSprite& c : fontCharacters) {
        int code = 0;
        const auto [end, ec] = std::from_chars(c.name.data(), c.name.data() + c.name.size(), code);
        // The whole name must be a number that fits char16_t: "65" passes, while "", "65a", "-1"
        // and "70000" fail.
        if (ec != std::errc() || end != c.name.data() + c.name.size() || code < 0 || code > 0xFFFF) {
            engine::Log::error("bitmap font " + fontName + ": character picture '" + c.name + "' is not a code");
            dict.clear();
            return false;
        }
        // emplace refuses a key that is already there, so "65" and "065" clash although the names
        // differ.
        if (!dict.emplace(static_cast<char16_t>(code), c.sprite).second) {
            engine::Log::error("bitmap font " + fontName + ": two pictures for code " + c.name);
            dict.clear();
            return false;
        }
    }
    return true;
}

FontType makeBitmapFontFromTTF(const std::string& name, int pixelSize, engine::TextureOwner& owner) {
    using namespace engine;
    FontType font;
    font.fontName = name;
    // The Latin face is enough for these texts; the fallback faces are large to load.
    static const FontSet fonts = [] {
        auto sources = FontSet::defaultSources();
        if (sources.size() > 1) sources.resize(1);
        return FontSet::load(sources);
    }();
    if (fonts.empty()) {
        Log::error("bitmap font " + name + ": no TrueType font to draw it from");
        return font;
    }
    const FontLineMetrics metrics = fonts.lineMetrics(static_cast<float>(pixelSize));
    // Descent counts as negative below the baseline: ascent 29.5 and descent -7.5 give 37, plus 2
    // spare rows, so 39.
    const int cellH = static_cast<int>(std::ceil(metrics.ascent - metrics.descent)) + 2;
    const int cellW = pixelSize + 4;
    const int cols = 16;
    const int rows = 6;
    // The 96 cells hold the 95 codes from 32 to 126. Clear pixels are white with zero alpha, so
    // filtering at glyph edges does not blend in a dark colour.
    Image atlas(cols * cellW, rows * cellH, {255, 255, 255, 0});
    std::vector<unsigned char> scratch(static_cast<std::size_t>(cellW * cellH));
    const float baseline = std::ceil(metrics.ascent) + 1.0f;
    for (int code = 32; code < 127; ++code) {
        const GlyphRef ref = fonts.find(static_cast<char32_t>(code));
        if (ref.missing()) continue;
        const FontFace& face = fonts.face(ref.face);
        const float advance = face.advance(ref.glyph, static_cast<float>(pixelSize));
        const int cell = code - 32;
        // 'A' is code 65, so cell 33, which is column 1 of row 2.
        const int cx = (cell % cols) * cellW;
        const int cy = (cell / cols) * cellH;
        const GlyphBox box = face.box(ref.glyph, static_cast<float>(pixelSize));
        // The size limit also keeps the render inside scratch, which holds just one cell. A blank
        // glyph such as the space draws nothing but still gets a sprite for its advance.
        if (box.width() > 0 && box.height() > 0 && box.width() <= cellW && box.height() <= cellH) {
            std::fill(scratch.begin(), scratch.end(), 0);
            face.render(ref.glyph, static_cast<float>(pixelSize), scratch.data(), box.width());
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x) {
                    // A glyph that starts left of its origin is shifted right to the cell's edge,
                    // and the test below stops pixels from spilling into a neighbouring cell.
                    const int px = cx + x + std::max(0, box.x0);
                    const int py = cy + static_cast<int>(baseline) + box.y0 + y;
                    if (px < cx || px >= cx + cellW || py < cy || py >= cy + cellH) continue;
                    atlas.setPixel(px, py, {255, 255, 255, scratch[static_cast<std::size_t>(y * box.width() + x)]});
                }
        }
        Sprite s;
        s.textureSize = {static_cast<float>(atlas.width), static_cast<float>(atlas.height)};
        // Sprite rectangles count rows from the bottom of the texture; the atlas is drawn top down.
        s.rect = UIRect{{static_cast<float>(cx), static_cast<float>(atlas.height - cy - cellH)},
                        {std::max(1.0f, std::ceil(advance)), static_cast<float>(cellH)}};
        s.pivot = {0.5f * s.rect.size.x, 0.5f * s.rect.size.y};
        font.fontCharacters.push_back({std::to_string(code), s});
    }
    if (RenderSystem* rs = RenderSystem::current()) {
        // The atlas is moved out here, so this has to follow the loop that reads its size. One id
        // then serves all the sprites.
        const TextureId id = rs->uiTextureId(owner.adopt(rs->world().createTexture(std::move(atlas))));
        for (auto& c : font.fontCharacters) c.sprite.texture = id;
    }
    return font;
}
