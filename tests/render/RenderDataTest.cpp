#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <stb_image_write.h>
#include <unistd.h>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/ScreenGeometry.h"

using namespace engine;

TEST(Material, NamedPropertiesReachTheShaderFields) {
    Material road(ShaderKind::Lit, "Floor Dry Wet");
    road.setFloat("_WetDry", 0.5f);
    road.setColor("_Color", {0.2f, 0.3f, 0.4f, 1.0f});
    road.setFloat("_ShadowTransparency", 0.5f);
    EXPECT_FLOAT_EQ(road.wetness, 0.5f);
    EXPECT_EQ(road.colour, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_FLOAT_EQ(road.getFloat("_ShadowTransparency"), 0.5f);
    EXPECT_FLOAT_EQ(road.getFloat("_Missing", -1.0f), -1.0f);
    road.setFloat("_WetDry", 7.0f);
    EXPECT_FLOAT_EQ(road.wetness, 1.0f);       // the shader gets a sane value
    EXPECT_FLOAT_EQ(road.getFloat("_WetDry"), 7.0f);  // the game reads back what it wrote
}

TEST(ScreenGeometry, ClipsRunsAndPixelOrigin) {
    ScreenBatch batch;
    const TextureHandle a{1, 1}, b{2, 1};
    ScreenQuad q;
    q.rect = {10, 20, 100, 50};
    q.texture = a;
    batch.add(q);
    batch.add(q);
    q.texture = b;
    batch.add(q);
    q.clip = {500, 500, 0, 10};  // zero width: no clip
    batch.add(q);
    ScreenGeometry g;
    buildScreenGeometry(batch, {1280, 720}, g);
    ASSERT_EQ(g.ranges.size(), 2u);
    EXPECT_EQ(g.ranges[0].indexCount, 12u);
    EXPECT_EQ(g.vertices[0].position, glm::vec2(10, 20));
    EXPECT_EQ(g.vertices[0].uv, glm::vec2(0, 1));  // top edge samples the image's top

    ScreenBatch rotated;
    q = {};
    q.rect = {0, 0, 10, 10};
    q.rotationDegrees = 90;
    rotated.add(q);
    buildScreenGeometry(rotated, {100, 100}, g);
    EXPECT_NEAR(g.vertices[0].position.x, 10.0f, 1e-4f);  // top left swings to the top right
    EXPECT_NEAR(g.vertices[0].position.y, 0.0f, 1e-4f);
}

// Clipping happens on the CPU: what is left of a quad covers exactly its visible part, with the
// uvs it had there, and nothing drawn is wasted on hidden or clear quads.
TEST(ScreenGeometry, CutsQuadsToTheirClipRectangles) {
    struct Case {
        const char* what;
        glm::vec4 clip;  // x, y, width, height; zero size: none
        float alpha;
        glm::vec4 covered;  // x0, y0, x1, y1 of what remains; empty: nothing drawn
    };
    const Case cases[] = {
        {"no clip", {0, 0, 0, 0}, 1.0f, {100, 100, 300, 200}},
        {"clip around the quad", {50, 50, 400, 400}, 1.0f, {100, 100, 300, 200}},
        {"clip inside the quad", {150, 120, 50, 40}, 1.0f, {150, 120, 200, 160}},
        {"clip over one corner", {250, 150, 200, 200}, 1.0f, {250, 150, 300, 200}},
        {"clip elsewhere", {400, 400, 10, 10}, 1.0f, {0, 0, 0, 0}},
        {"fully clear", {0, 0, 0, 0}, 0.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenBatch batch;
        ScreenQuad q;
        q.rect = {100, 100, 200, 100};
        q.uvRect = {0, 0, 1, 1};
        q.clip = c.clip;
        q.colour.a = c.alpha;
        batch.add(q);
        ScreenGeometry g;
        buildScreenGeometry(batch, {640, 480}, g);
        if (c.covered.z <= c.covered.x) {
            EXPECT_TRUE(g.ranges.empty());
            EXPECT_TRUE(g.indices.empty());
            continue;
        }
        ASSERT_EQ(g.ranges.size(), 1u);
        glm::vec2 lo(1e9f), hi(-1e9f);
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
            const glm::vec2 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
                            d = g.vertices[g.indices[i + 2]].position;
            area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        for (const ScreenVertex& v : g.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            // The image maps linearly over the unclipped rectangle, top edge to v = 1.
            const glm::vec2 uv((v.position.x - 100.0f) / 200.0f, 1.0f - (v.position.y - 100.0f) / 100.0f);
            EXPECT_NEAR(v.uv.x, uv.x, 1e-5f);
            EXPECT_NEAR(v.uv.y, uv.y, 1e-5f);
        }
        EXPECT_EQ(lo, glm::vec2(c.covered.x, c.covered.y));
        EXPECT_EQ(hi, glm::vec2(c.covered.z, c.covered.w));
        EXPECT_NEAR(area, (c.covered.z - c.covered.x) * (c.covered.w - c.covered.y), 1e-2f) << "no overlap, no gap";
    }

    // A turned quad keeps only what lies inside the clip as well.
    ScreenBatch turned;
    ScreenQuad q;
    q.rect = {0, 0, 100, 100};
    q.rotationDegrees = 45;
    q.clip = {40, 40, 20, 20};
    turned.add(q);
    ScreenGeometry g;
    buildScreenGeometry(turned, {640, 480}, g);
    ASSERT_FALSE(g.vertices.empty());
    for (const ScreenVertex& v : g.vertices) {
        EXPECT_GE(v.position.x, 40.0f - 1e-3f);
        EXPECT_LE(v.position.x, 60.0f + 1e-3f);
        EXPECT_GE(v.position.y, 40.0f - 1e-3f);
        EXPECT_LE(v.position.y, 60.0f + 1e-3f);
    }
}

// Quads move into an earlier run of their texture only past quads that cover none of their
// pixels, so every pixel blends its quads in the order they were given.
TEST(ScreenGeometry, RunsGatherQuadsTheBlendOrderAllows) {
    const TextureHandle glyphs{1, 1}, map{2, 1};
    struct Quad {
        TextureHandle texture;  // none: plain
        glm::vec4 rect;
    };
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        std::vector<std::vector<int>> runs;  // quad indices per run, in draw order
    };
    const Case cases[] = {
        {"panels with their labels, apart",
         {{{}, {0, 0, 100, 40}}, {glyphs, {10, 10, 50, 20}}, {{}, {0, 50, 100, 40}}, {glyphs, {10, 60, 50, 20}}},
         {{0, 2}, {1, 3}}},
        {"a label under the next panel keeps it above",
         {{{}, {0, 0, 100, 40}}, {glyphs, {10, 10, 50, 40}}, {{}, {0, 40, 100, 40}}, {glyphs, {10, 60, 50, 20}}},
         {{0}, {1}, {2}, {3}}},
        {"quads that only touch share no pixel",
         {{{}, {0, 0, 100, 40}}, {glyphs, {0, 0, 100, 40}}, {{}, {100, 0, 100, 40}}, {glyphs, {100, 0, 100, 40}}},
         {{0, 2}, {1, 3}}},
        {"a route drawn over a map stays over it",
         {{{}, {0, 0, 200, 200}}, {map, {10, 10, 180, 180}}, {{}, {50, 50, 20, 5}}, {{}, {300, 0, 50, 50}}},
         {{0}, {1}, {2, 3}}},
        {"one texture throughout", {{glyphs, {0, 0, 10, 10}}, {glyphs, {5, 5, 10, 10}}}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenBatch batch;
        for (const Quad& quad : c.quads) {
            ScreenQuad q;
            q.rect = quad.rect;
            q.texture = quad.texture;
            batch.add(q);
        }
        ScreenGeometry g;
        buildScreenGeometry(batch, {640, 480}, g);
        ASSERT_EQ(g.ranges.size(), c.runs.size());
        std::size_t vertex = 0;
        for (std::size_t r = 0; r < c.runs.size(); ++r) {
            EXPECT_EQ(g.ranges[r].indexCount, c.runs[r].size() * 6) << "run " << r;
            for (int i : c.runs[r]) {
                const Quad& quad = c.quads[std::size_t(i)];
                EXPECT_EQ(g.ranges[r].texture, quad.texture) << "run " << r << ", quad " << i;
                EXPECT_EQ(g.vertices[vertex].position, glm::vec2(quad.rect.x, quad.rect.y)) << "run " << r << ", quad " << i;
                vertex += 4;
            }
        }
    }
}

TEST(Image, PngRoundTripAndBadBytes) {
    Image img(4, 3, {10, 20, 30, 255});
    img.setPixel(3, 2, {200, 100, 50, 255});
    const auto path = (std::filesystem::temp_directory_path() / "haulier_image_test.png").string();
    ASSERT_TRUE(writePng(path, img));
    const auto back = loadImageFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 4);
    EXPECT_EQ(back->pixel(3, 2), glm::u8vec4(200, 100, 50, 255));
    EXPECT_EQ(back->pixel(0, 0), glm::u8vec4(10, 20, 30, 255));
    std::filesystem::remove(path);

    Log::clear();
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(decodeImage(junk, sizeof junk, "Pictures/junk.jpg"));
    EXPECT_TRUE(Log::contains("Pictures/junk.jpg"));
}

namespace {
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> list) {
    std::vector<std::uint8_t> b;
    for (int v : list) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}
// A PNG whose header claims `w` x `h` pixels and holds no image data.
std::vector<std::uint8_t> pngHeader(std::uint32_t w, std::uint32_t h) {
    auto b = bytesOf({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    for (int v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(static_cast<std::uint8_t>(v));  // depth, RGBA, CRC unchecked
    return b;
}
}  // namespace

TEST(Image, OnlyTheAllowedFormatsWithinBoundsAreDecoded) {
    // 21 bytes of TGA claiming 65535 x 65535 pixels: stb would allocate gigabytes for it.
    const auto tga = bytesOf({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 32, 0, 0, 0, 0});
    const auto bmp = bytesOf({'B', 'M', 0x3e, 0, 0, 0, 0, 0, 0, 0, 0x3e, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    const auto jpeg = bytesOf({0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0});
    struct Case { std::vector<std::uint8_t> bytes; ImageFormats formats; const char* says; };
    const Case cases[] = {
        {tga, ImageFormats::Png, "not a PNG picture"},
        {tga, ImageFormats::PngOrJpeg, "not a PNG or JPEG picture"},
        {bmp, ImageFormats::PngOrJpeg, "not a PNG or JPEG picture"},
        {jpeg, ImageFormats::Png, "not a PNG picture"},
        {jpeg, ImageFormats::PngOrJpeg, "Pictures/x"},  // allowed, but a broken JPEG
        {pngHeader(100000, 2), ImageFormats::Png, "larger than a picture may be"},
        {pngHeader(8000, 8000), ImageFormats::Png, "larger than a picture may be"},
    };
    for (const Case& c : cases) {
        Log::clear();
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), "Pictures/x", c.formats)) << c.says;
        EXPECT_TRUE(Log::contains("Pictures/x")) << c.says;
        EXPECT_TRUE(Log::contains(c.says)) << c.says << ": " << (Log::entries().empty() ? "" : Log::entries()[0].message);
    }

    // A real JPEG passes where downloads are read, never where packaged pictures are.
    std::vector<std::uint8_t> real;
    const Image pic(8, 4, {200, 40, 40, 255});
    stbi_write_jpg_to_func([](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    }, &real, pic.width, pic.height, 4, pic.rgba.data(), 90);
    const auto decoded = decodeImage(real.data(), real.size(), "Pictures/real.jpg", ImageFormats::PngOrJpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 8);
    EXPECT_FALSE(decodeImage(real.data(), real.size(), "Pictures/real.jpg"));

    const auto path = (std::filesystem::temp_directory_path() / ("haulier_tga_" + std::to_string(::getpid()) + ".png")).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(tga.data(), 1, tga.size(), f);
    std::fclose(f);
    Log::clear();
    EXPECT_FALSE(loadImageFile(path));
    EXPECT_TRUE(Log::contains(path));
    std::filesystem::remove(path);
}

TEST(FramePacer, WaitsOutTheRestOfTheFrameAndNeverSleepsWhenBehind) {
    FramePacer pacer(50.0f);  // 20 ms
    struct Step { double now, wait; };
    const Step steps[] = {
        {0.000, 0.020}, {0.025, 0.015},  // on time: the rest of the period
        {0.300, 0.000},                  // far behind: no sleep
        {0.331, 0.000}, {0.362, 0.000},  // steady 31 ms frames: never a sleep
        {0.372, 0.010},                  // back on time: counted from the late frame's start
    };
    for (const Step& s : steps) EXPECT_NEAR(pacer.waitBeforeNextFrame(s.now), s.wait, 1e-9) << "at " << s.now;
    pacer.setTarget(0);
    EXPECT_EQ(pacer.waitBeforeNextFrame(1.0), 0.0);
}
