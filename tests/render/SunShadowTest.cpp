/*
 * Renders the demo scene with and without its cube and counts the pixels that are darker when the
 * cube is there. With no shadow map the count must be zero, with a 1024 map at least 300.
 */
#include <gtest/gtest.h>

#include "DemoScene.h"
#include "GLTestContext.h"
#include "platform/render/Image.h"

using namespace engine;

namespace {

int luma(glm::u8vec4 p) { return (3 * p.r + 6 * p.g + p.b) / 10; }

// Ground pixels the cube darkens, away from the cube itself.
int shadowedPixels(GLTestContext& gl, DemoScene& scene, int mapSize) {
    scene.world.setSunShadowMap(mapSize);
    scene.world.setVisible(scene.cube, true);
    const Image with = gl.frame(scene.world);
    scene.world.setVisible(scene.cube, false);
    const Image without = gl.frame(scene.world);
    scene.world.setVisible(scene.cube, true);
    const glm::vec3 c = worldToScreen(*scene.world.camera(scene.camera), scene.cubePosition, gl.window->drawableSize());
    int n = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            // The cube itself changes the pixels it covers, so a square reaching 70 pixels each
            // way from its projected centre is not counted.
            const bool nearCube = std::abs(x - int(c.x)) < 70 && std::abs(y - int(c.y)) < 70;
            // Strictly more than 12 darker: 100 falling to 87 counts, 100 falling to 88 does not.
            if (!nearCube && luma(with.pixel(x, y)) + 12 < luma(without.pixel(x, y))) ++n;
        }
    return n;
}

}  // namespace

TEST(SunShadow, TheCubeShadowsTheGroundOnlyWithTheShadowMap) {
    GLTestContext gl(640, 360);
    REQUIRE_GL(gl);
    DemoScene scene;
    struct Case {
        int mapSize;
        int minShadowed, maxShadowed;
    };
    const Case cases[] = {{0, 0, 0}, {1024, 300, 100000}};
    for (const Case& k : cases) {
        const int n = shadowedPixels(gl, scene, k.mapSize);
        EXPECT_GE(n, k.minShadowed) << k.mapSize;
        EXPECT_LE(n, k.maxShadowed) << k.mapSize;
    }
}
