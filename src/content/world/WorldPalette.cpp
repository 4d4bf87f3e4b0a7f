/*
 * Paints the scenery's textures pixel by pixel, makes the shared materials from them and keeps the
 * resulting palette for the current render world. Each request through palette() checks that the
 * stored handles still belong to that world and rebuilds the set if not, raising a generation
 * number that mesh caches compare with their own. The pictures come from hashed noise without any
 * random state, so they are the same on every build. The state is one static object, reached only
 * through the functions here.
 */
#include "content/world/WorldPalette.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "content/world/RoadMarkings.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "shared/Hash.h"

using namespace engine;

namespace content::world {

namespace {

constexpr const char* kMarkerName = "haulier/world-palette";

// The same inputs give the same value. The low 16 bits are scaled so that both 0 and 1 can occur;
// salt separates the layers of noise.
float noise01(int x, int y, int salt) {
    const std::uint32_t h =
        shared::hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(salt));
    return static_cast<float>(h & 0xffff) / 65535.0f;
}
// Clamps before rounding, so callers may overshoot 0..255 freely.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 255.0f))); }

// Four road cross-sections side by side; rows run along the road, kRoadTextureMetres per repeat.
Image roadAtlas() {
    // The columns follow the values of RoadColumn, each a quarter of the width. One row covers
    // 37.5 / 256, about 0.15 m of road.
    constexpr int colW = 256, w = colW * 4, h = 256;
    Image img(w, h);
    const float pxPerMetreV = h / kRoadTextureMetres;
    for (int y = 0; y < h; ++y) {
        const float along = static_cast<float>(y) / pxPerMetreV;
        for (int px = 0; px < w; ++px) {
            const int col = px / colW;
            const float u = (static_cast<float>(px % colW) + 0.5f) / colW;  // 0..1 across
            const float n = noise01(px, y, 1) * 14.0f + noise01(px / 3, y / 3, 2) * 10.0f;
            float grey = 62.0f + n;
            const RoadCrossSection& cs = roadCrossSection(static_cast<RoadColumn>(col));
            const float x = (u - 0.5f) * cs.width;  // metres from the centre
            const float ax = std::fabs(x);
            bool white = false;
            // Offsets are compared with the distance from the centre, so a line off the centre
            // appears on both sides. A period of zero or less means solid. A dash period should
            // divide 37.5 evenly, as 12.5 does, or the pattern jumps where the texture repeats.
            for (const RoadLine& l : cs.lines) {
                const bool across = std::fabs(ax - l.offset) < l.halfWidth;
                const bool painted = l.dashPeriod <= 0.0f || std::fmod(along, l.dashPeriod) < l.dashOn;
                white = white || (across && painted);
            }
            if (col == 0 && std::fabs(ax - 3.5f) < 0.8f) grey -= 5.0f;  // worn wheel tracks
            if (col == 1) {
                // The noise ignores x except for its sign, giving each shoulder its own bands, six
                // rows or about 0.9 m long.
                if (ax > cs.shoulderFrom) grey += 7.0f - noise01(x > 0 ? 1 : 2, y / 6, 5) * 4.0f;  // little-used shoulder
                else if (ax < cs.medianHalfWidth) grey -= 8.0f;  // grime under the barrier
                else grey -= 4.0f;
            }
            if (col == 2 && (u < 0.03f || u > 0.97f)) grey -= 14.0f;  // gutter
            if (col == 2) grey += 4.0f;
            glm::u8vec4 p{byte(grey), byte(grey), byte(grey + 3.0f), 255};
            // Paint replaces the asphalt colour, wear included, but keeps half the grain so that
            // it does not look flat.
            if (white) p = {byte(214 + n * 0.5f), byte(214 + n * 0.5f), byte(208 + n * 0.5f), 255};
            img.setPixel(px, y, p);
        }
    }
    return img;
}

// Brightness stays between 0.78 and 1, because the picture multiplies the vertex colour and should
// only darken it slightly.
Image groundNoise() {
    constexpr int s = 128;
    Image img(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float n = 0.78f + 0.12f * noise01(x, y, 3) + 0.1f * noise01(x / 4, y / 4, 4);
            const float g = 255.0f * n;
            img.setPixel(x, y, {byte(g), byte(g * 1.0f), byte(g * 0.96f), 255});
        }
    return img;
}

// Wall pixels stay pure white, so the vertex colour alone sets the wall's tint. The margin around
// the window also serves as the plain corner: u = v = 0.04 falls on pixel 2, well outside frame
// and sill.
Image facadeBay() {
    constexpr int s = 64;
    Image img(s, s, {255, 255, 255, 255});
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const bool frame = x >= 15 && x < 49 && y >= 12 && y < 50;
            const bool glass = x >= 18 && x < 46 && y >= 15 && y < 47;
            if (glass) {
                const float sheen = 0.5f + 0.5f * static_cast<float>(y - 15) / 32.0f;
                img.setPixel(x, y, {byte(70 * sheen + 20), byte(85 * sheen + 24), byte(105 * sheen + 30), 255});
            } else if (frame) {
                img.setPixel(x, y, {200, 200, 196, 255});
            } else if (y >= 50 && y < 53 && x >= 13 && x < 51) {
                img.setPixel(x, y, {170, 168, 162, 255});  // sill
            }
        }
    return img;
}

// Sums four layers of smoothed noise with cells of 32, 16, 8 and 4 pixels, each at half the
// strength of the one before, then cuts the sum off at 0.4 to leave clear sky between the clouds.
Image cloudTexture() {
    constexpr int w = 256, h = 128;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0.0f, amp = 0.5f;
            for (int o = 0; o < 4; ++o) {
                const int cell = 32 >> o;
                const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                const float tx = fx - ix, ty = fy - iy;
                const int wrapX = w / cell;
                // Wrapping the column makes the picture repeat sideways without a seam: in the
                // first layer there are 8 cells, and column 8 reads column 0 again.
                auto at = [&](int a, int b) { return noise01(a % wrapX, b, 10 + o); };
                const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
                const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
                const float bot = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
                v += amp * (top + (bot - top) * sy);
                amp *= 0.5f;
            }
            const float cover = std::fmax(0.0f, (v - 0.4f) * 3.0f);
            const float alpha = std::fmin(cover, 1.0f);
            // Shading goes on after the cloud is opaque: alpha is full at cover 1, but the grey
            // deepens until about 1.43, which gives thick clouds darker cores.
            const float shade = 255.0f - 50.0f * std::fmin(1.0f, cover * 0.7f);
            img.setPixel(x, y, {byte(shade), byte(shade), byte(shade + 4), byte(alpha * 230.0f)});
        }
    return img;
}

struct PaletteState {
    // Compared by address only, never used to reach the world, so it may outlive it.
    RenderWorld* world = nullptr;
    WorldPalette palette;
    unsigned generation = 0;
};
PaletteState& state() {
    static PaletteState s;
    return s;
}

MaterialHandle lit(RenderWorld& rw, glm::vec4 colour, float gloss, TextureHandle tex = {}) {
    Material m(ShaderKind::Lit);
    m.setColor("_Color", colour);
    m.setFloat("_Glossiness", gloss);
    m.texture = tex;
    return rw.createMaterial(m);
}
MaterialHandle emissive(RenderWorld& rw, glm::vec3 colour, float strength) {
    Material m(ShaderKind::Emissive);
    m.setColor("_Color", glm::vec4(colour, 1.0f));
    m.setColor("_EmissionColor", glm::vec4(colour * strength, 1.0f));
    m.setFloat("_Emission", strength);
    return rw.createMaterial(m);
}

// Where nothing is drawn the pictures are never looked at: painting them is most of a scene load.
Image pictureOrBlank(bool drawn, Image (*paint)()) { return drawn ? paint() : Image(1, 1, {255, 255, 255, 255}); }

// Fills every handle of p. With drawn false the textures still exist as single white pixels, so
// the materials are set up the same way.
void build(RenderWorld& rw, bool drawn, WorldPalette& p) {
    Material road(ShaderKind::Lit, "VexanGames/Floor Dry Wet");  // wet-capable road
    road.texture = rw.createTexture(pictureOrBlank(drawn, roadAtlas), TextureFilter::Linear, TextureWrap::Repeat, true);
    road.setColor("_Color", {1, 1, 1, 1});
    road.setFloat("_Glossiness", 0.25f);
    road.setFloat("_WetDry", 0.0f);
    p.road = rw.createMaterial(road);
    p.ground = lit(rw, {1, 1, 1, 1}, 0.05f, rw.createTexture(pictureOrBlank(drawn, groundNoise)));
    p.props = lit(rw, {1, 1, 1, 1}, 0.15f);
    p.facade = lit(rw, {1, 1, 1, 1}, 0.3f, rw.createTexture(pictureOrBlank(drawn, facadeBay)));
    p.lamps = emissive(rw, {1.0f, 0.9f, 0.7f}, 1.2f);
    p.water = lit(rw, {0.16f, 0.32f, 0.4f, 1.0f}, 0.9f);
    Material clouds(ShaderKind::Unlit);
    clouds.blend = BlendMode::Alpha;
    clouds.doubleSided = true;
    clouds.texture = rw.createTexture(pictureOrBlank(drawn, cloudTexture));
    clouds.setColor("_Color", {1, 1, 1, 0.9f});
    p.clouds = rw.createMaterial(clouds);
    // In linear light: the small green and blue parts of a bright lamp come out large after the
    // screen's gamma (the red lamp looked salmon, the green one cyan-white).
    p.lightRed = emissive(rw, {1.0f, 0.03f, 0.02f}, 2.0f);
    p.lightYellow = emissive(rw, {1.0f, 0.4f, 0.02f}, 2.0f);
    p.lightGreen = emissive(rw, {0.02f, 0.5f, 0.18f}, 2.0f);
    p.lightOff = lit(rw, {0.1f, 0.1f, 0.1f, 1.0f}, 0.6f);
    Material marker(ShaderKind::Unlit, kMarkerName);
    p.marker = rw.createMaterial(marker);
}

}  // namespace

// The pointer stays the same, but its contents are replaced when the render world changes, so
// fetch the palette again rather than keeping copied handles.
const WorldPalette* palette() {
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return nullptr;
    RenderWorld& rw = rs->world();
    PaletteState& s = state();
    // The address alone is not enough, since a new world can be allocated where the old one stood.
    // The marker material must also be found there under its own name.
    const Material* m = rw.material(s.palette.marker);
    if (s.world != &rw || !m || m->shaderName != kMarkerName) {
        s.world = &rw;
        s.palette = {};
        build(rw, !rs->drawsNothing(), s.palette);
        // The first palette gets generation 1, so caches that start at 0 are refreshed.
        ++s.generation;
    }
    return &s.palette;
}

// Does not check the render world itself; call palette() first to get a current number.
unsigned paletteGeneration() { return state().generation; }

// Without a render system the empty handle comes back silently; only an unknown name is logged.
// The clouds and marker materials cannot be had by name.
MaterialHandle worldMaterial(std::string_view name) {
    const WorldPalette* p = palette();
    if (!p) return {};
    if (name == "LightRed") return p->lightRed;
    if (name == "LightYellow") return p->lightYellow;
    if (name == "LightGreen") return p->lightGreen;
    if (name == "LightOff") return p->lightOff;
    if (name == "Road") return p->road;
    if (name == "Ground") return p->ground;
    if (name == "Props") return p->props;
    if (name == "Facade") return p->facade;
    if (name == "Lamps") return p->lamps;
    if (name == "Water") return p->water;
    Log::error("world content: no material named '" + std::string(name) + "'");
    return {};
}

}  // namespace content::world
