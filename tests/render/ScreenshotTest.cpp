/*
 * Draws the demo scene through OpenGL and judges the pixels that come back. Most checks compare
 * two frames that differ in one thing, such as the cube's visibility or angle, so they need no
 * stored reference picture. Others compare the draw call count with the null renderer's, or read
 * single pixels whose colour is known. The last test writes a frame to disk and loads it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "DemoScene.h"
#include "GLTestContext.h"
#include "platform/render/Image.h"

using namespace engine;

namespace {

// Sums the distances of red, green and blue and ignores alpha, so the result runs from 0 to 765.
// The channels are widened to int because a difference may be negative.
int difference(glm::u8vec4 a, glm::u8vec4 b) {
    return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
}

// Window-pixel rectangle (x0, y0, x1, y1) that the cube's corners project to.
glm::vec4 projectedRect(const DemoScene& s, glm::ivec2 size) {
    const glm::mat4 m = s.world.instance(s.cube)->world;
    // Starts inside out, so the first corner replaces all four limits.
    glm::vec4 r(1e9f, 1e9f, -1e9f, -1e9f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 gives (1, -1, 1). The corners at 1 and -1
        // must match the cube mesh, or the rectangle no longer fits what is drawn.
        const glm::vec3 local((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        const glm::vec3 p = worldToScreen(*s.world.camera(s.camera), glm::vec3(m * glm::vec4(local, 1)), size);
        r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
    }
    return r;
}

}  // namespace

TEST(Screenshot, TheCubeChangesItsProjectedPixelsAndNothingElse) {
    GLTestContext gl(640, 360);
    REQUIRE_GL(gl);
    DemoScene scene;
    scene.world.setSunShadowMap(0);  // the cube's real shadow falls outside its own rectangle
    const glm::ivec2 size = gl.window->drawableSize();
    const glm::vec4 rect = projectedRect(scene, size);
    // Both frames use the same scene and camera, and only the cube's visibility changes between
    // them, so any differing pixel is due to the cube.
    const Image with = gl.frame(scene.world);
    scene.world.setVisible(scene.cube, false);
    const Image without = gl.frame(scene.world);
    ASSERT_EQ(with.width, size.x);

    const glm::vec3 centre = worldToScreen(*scene.world.camera(scene.camera), scene.cubePosition, size);
    EXPECT_GT(difference(with.pixel(int(centre.x), int(centre.y)), without.pixel(int(centre.x), int(centre.y))), 60)
        << "the cube should cover its own centre";
    int outsideChanged = 0, insideChanged = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // The margin of 2 pixels takes up rounding at the cube's edges, where a pixel may be
            // only partly covered.
            const bool outside = x < rect.x - 2 || x > rect.z + 2 || y < rect.y - 2 || y > rect.w + 2;
            const bool changed = difference(with.pixel(x, y), without.pixel(x, y)) > 0;
            (outside ? outsideChanged : insideChanged) += changed;
        }
    EXPECT_EQ(outsideChanged, 0) << "pixels away from the cube must not change";
    // A turned cube does not fill its bounding rectangle, so 30 % is enough: a 200 x 200 rectangle
    // needs more than 12000 changed pixels.
    EXPECT_GT(insideChanged, int((rect.z - rect.x) * (rect.w - rect.y) * 0.3f));
    // The sky is above the horizon, the ground below it.
    const glm::u8vec4 top = without.pixel(size.x / 2, 2), bottom = without.pixel(size.x / 2, size.y - 3);
    // Rows count down from the top of the picture, so row 2 lies in the sky and the third row from
    // the bottom on the ground.
    EXPECT_GT(top.b, top.r) << "sky should be blue at the top";
    EXPECT_GT(bottom.g, bottom.b) << "ground should be green-grey at the bottom";
}

TEST(Screenshot, AMovingSceneChangesBetweenFramesAndAStillOneDoesNot) {
    GLTestContext gl(640, 360);
    REQUIRE_GL(gl);
    DemoScene scene;
    // Nothing is changed or simulated between the first two frames, so they must match byte for
    // byte.
    const Image a = gl.frame(scene.world);
    const Image again = gl.frame(scene.world);
    scene.setAngle(25.0f);
    const Image b = gl.frame(scene.world);
    EXPECT_EQ(a.rgba, again.rgba) << "the same scene must draw the same picture";
    EXPECT_NE(a.rgba, b.rgba);
}

TEST(Screenshot, BackendsAgreeOnDrawCallsAndTheScreenLayerIsClipped) {
    GLTestContext gl(320, 200);
    REQUIRE_GL(gl);
    DemoScene scene;
    LineRenderer line;
    line.points = {{-3, 0.1f, 0}, {0, 0.1f, 3}, {3, 0.1f, 0}};
    line.alignment = LineAlignment::Flat;
    line.colour = {0.1f, 0.4f, 1.0f, 0.9f};
    scene.world.createLine(line);
    ParticleSettings smoke;
    smoke.rate = 30;
    smoke.speed = 1;
    scene.world.createEmitter(smoke, 11);
    // Run once, before either renderer draws, so both count the same particles.
    scene.world.simulate(0.5f);

    ScreenBatch ui;
    ScreenQuad panel;
    panel.rect = {20, 20, 100, 60};
    panel.colour = {1, 0, 1, 1};
    // The clip ends at x = 70 and the panel at 120, so of the two pixels read below, x = 40 shows
    // the panel and x = 100 does not.
    panel.clip = {20, 20, 50, 60};  // only the left half shows
    ui.add(panel);
    Image swatch(2, 1);
    swatch.setPixel(0, 0, {0, 255, 0, 255});
    swatch.setPixel(1, 0, {0, 0, 255, 255});
    ScreenQuad tex;
    tex.rect = {200, 100, 100, 50};
    // Nearest filtering keeps the two texels unmixed. Stretched over x 200 to 300 they meet at
    // 250, so x = 220 reads pure green and x = 280 pure blue.
    tex.texture = scene.world.createTexture(std::move(swatch), TextureFilter::Nearest, TextureWrap::Clamp, false);
    ui.add(tex);

    const Image img = gl.frame(scene.world, &ui);
    // Counts the same world and screen layer at the same size, since culling depends on the view's
    // shape.
    NullRenderer null;
    null.renderFrame(scene.world, &ui, gl.window->drawableSize());
    EXPECT_EQ(gl.renderer->lastFrame().drawCalls, null.lastFrame().drawCalls);
    // sky, the ground cut at the cell lines into four, cube, shadow, line, particles, 2 screen runs
    EXPECT_EQ(gl.renderer->lastFrame().drawCalls, 11);

    EXPECT_EQ(img.pixel(40, 40), glm::u8vec4(255, 0, 255, 255));
    EXPECT_NE(img.pixel(100, 40), glm::u8vec4(255, 0, 255, 255)) << "clipped half must not show";
    EXPECT_EQ(img.pixel(220, 125), glm::u8vec4(0, 255, 0, 255)) << "texture drawn by our code, left texel";
    EXPECT_EQ(img.pixel(280, 125), glm::u8vec4(0, 0, 255, 255));
}

TEST(Screenshot, DemoFrameIsWrittenAsPng) {
    GLTestContext gl(1280, 720);
    REQUIRE_GL(gl);
    DemoScene scene;
    Image img;
    // The angle goes 35, 37, 39 degrees; only the last frame is kept and written.
    for (int frame = 0; frame < 3; ++frame) {
        scene.setAngle(35.0f + float(frame) * 2.0f);
        img = gl.frame(scene.world);
    }
    const std::string path = std::string(HAULIER_BIN_DIR) + "/render_demo.png";
    ASSERT_TRUE(writePng(path, img));
    const auto back = loadImageFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1280);
    EXPECT_EQ(back->height, 720);
}
