/*
 * Lights one patch of ground with up to eight red lamps, one more per frame, and reads two pixels
 * from each frame: one below the lamps and one out of their reach. The lamps stay in the scene, so
 * frame n shows n of them and frame 0 is the baseline. The second loop then compares the readings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DemoScene.h"
#include "GLTestContext.h"
#include "platform/render/Image.h"

using namespace engine;

// Each number of lamps has its own shader: every one of them must add its own light where it
// reaches, and nothing beyond its range.
TEST(PointLights, EveryLampUpToTheLimitAddsLightWhereItReachesAndNowhereElse) {
    GLTestContext gl(320, 200);
    REQUIRE_GL(gl);
    DemoScene scene;
    scene.world.setQualityLevel(5);
    scene.world.setSunShadowMap(0);
    scene.world.setVisible(scene.cube, false);
    scene.world.sun().intensity = 0.0f;  // only the lamps and a dim sky light the ground
    const glm::ivec2 size = gl.window->drawableSize();
    const Camera& cam = *scene.world.camera(scene.camera);
    const glm::vec3 lit(0.0f, 0.0f, 3.0f), far(-6.0f, 0.0f, 3.0f);
    const glm::vec3 at = worldToScreen(cam, lit, size), away = worldToScreen(cam, far, size);
    ASSERT_TRUE(at.x > 0 && at.x < size.x && at.y > 0 && at.y < size.y) << "the lit spot must be in view";
    ASSERT_TRUE(away.x > 0 && away.x < size.x && away.y > 0 && away.y < size.y) << "the far spot must be in view";

    std::vector<int> red, farRed;
    for (int count = 0; count <= 8; ++count) {
        if (count > 0) {
            PointLight lamp;
            // The lamps form a row 0.1 apart: lamp 1 at x -0.3, lamp 8 at x 0.4. The far spot at x
            // -6 is at least 5.7 from each, well past the range of 3.
            lamp.position = lit + glm::vec3(0.1f * float(count - 4), 0.8f, 0.0f);
            lamp.colour = {1.0f, 0.0f, 0.0f};
            // Weak on purpose: a channel ends at 255, and once red is full another lamp could not
            // raise it.
            lamp.intensity = 0.06f;
            lamp.range = 3.0f;
            scene.world.createPointLight(lamp);
        }
        const Image frame = gl.frame(scene.world);
        red.push_back(frame.pixel(int(at.x), int(at.y)).r);
        farRed.push_back(frame.pixel(int(away.x), int(away.y)).r);
    }
    for (int count = 1; count <= 8; ++count) {
        EXPECT_GT(red[std::size_t(count)], red[std::size_t(count - 1)]) << "lamp " << count << " adds nothing";
        EXPECT_EQ(farRed[std::size_t(count)], farRed[0]) << "lamp " << count << " reaches beyond its range";
    }
}
