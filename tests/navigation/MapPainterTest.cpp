/*
 * Checks the map arithmetic: which pixels a road line sets, where a world position lands on the
 * painted map, and which part of the picture the minimap window shows. The line test reads the
 * painter's texture directly, while the window test calls a static function that needs only an
 * overlay transform. Each test builds its own engine and scene.
 */
#include <gtest/gtest.h>

#include "navigation/DrawMiniMapTexture.h"
#include "navigation/PositionMinimap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

// Pixels are four bytes each in row order, and any non-zero alpha counts as paint. In an image 100
// wide, pixel (10, 10) starts at byte 4040 and its alpha is byte 4043. x and y must lie inside the
// image.
bool painted(const Image& img, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
    return img.rgba[i + 3] != 0;
}

}  // namespace

// Roads are 2 x 2 blocks a step along either axis; the pixel before the end is left for the next
// segment, and the start pixel is set.
TEST(DrawMiniMapTexture, LinesPaintBlocksUpToButNotIncludingTheEnd) {
    Engine engine;
    engine.world().createScene("Map", 0);
    auto* painter = engine.world().createObject("Painter")->addComponent<DrawMiniMapTexture>();
    engine.stepFrames(1);
    struct Case { int x0, y0, x1, y1; int ex, ey; int lastX, lastY; };
    const Case cases[] = {
        {10, 10, 30, 10, 30, 10, 29, 10},    // along x
        {50, 40, 50, 80, 50, 80, 50, 79},    // along y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        painter->DrawLine(c.x0, c.y0, c.x1, c.y1, {255, 0, 0, 255});
        EXPECT_TRUE(painted(painter->texture, c.x0, c.y0));
        EXPECT_TRUE(painted(painter->texture, c.lastX, c.lastY));
        EXPECT_FALSE(painted(painter->texture, c.ex, c.ey)) << "the end pixel stays for the next segment";
    }
    // The world origin lands at about (505.2, 486.4).
    const vec2 p = painter->ConvertToMinimap(vec3(0.0f));
    EXPECT_NEAR(p.x, 0.4881f * 1314.0f * 0.7876923f, 1e-3f);
    EXPECT_NEAR(p.y, 0.469925f * 1314.0f * 0.7876923f, 1e-3f);
}

TEST(PositionMinimap, WindowCentresThePlayer) {
    Engine engine;
    engine.world().createScene("Map", 0);
    GameObject* overlay = engine.world().createObject("Overlay");
    overlay->transform().setPosition({100, 0, 200});
    overlay->transform().setLocalScale({1000, 800, 1});
    struct Case { vec3 player; vec2 zoom; vec2 uv; };
    // uv = (player - overlay centre) / overlay scale + 0.5 - zoom / 2, with world z measured
    // against the scale's y. In the second case x gives 500 / 1000 + 0.5 - 0.1 = 0.9. The third
    // shows that the result is not clamped at 0.
    const Case cases[] = {
        {{100, 0, 200}, {0.3f, 0.3f}, {0.35f, 0.35f}},  // at the overlay's centre
        {{600, 0, 600}, {0.2f, 0.4f}, {0.9f, 0.8f}},    // at its upper right corner
        {{-400, 0, -200}, {1.0f, 1.0f}, {-0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        const vec2 uv = PositionMinimap::GetRawImageUVsForMinimap(c.player, overlay->transform(), {1024, 1024}, c.zoom);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-5f) << c.player.x;
        EXPECT_NEAR(uv.y, c.uv.y, 1e-5f) << c.player.z;
    }
}
