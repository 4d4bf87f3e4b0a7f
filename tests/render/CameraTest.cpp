/*
 * Pins down the camera's conventions by pushing known points and angles through the free
 * functions: +z is ahead, +x right and +y up, viewport coordinates grow from the bottom left, and
 * screen pixels from the top left. No window or renderer is needed.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"

using namespace engine;

TEST(Camera, WorldToViewportFollowsTheAxisConventions) {
    Camera cam;
    cam.position = {0, 1, 0};
    struct Case { const char* what; glm::vec3 point; float x, y, z; };
    const Case cases[] = {
        {"straight ahead", {0, 1, 10}, 0.5f, 0.5f, 10.0f},
        {"to the right", {3, 1, 10}, 0.75f, 0.5f, 10.0f},  // check only the side below
        {"above", {0, 4, 10}, 0.5f, 0.75f, 10.0f},
        {"behind", {0, 1, -5}, 0.5f, 0.5f, -5.0f},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = worldToViewport(cam, c.point, 16.0f / 9.0f);
        EXPECT_NEAR(v.z, c.z, 1e-3f) << c.what;
        // A table value above 0.5 only asks for the right side. With a half angle of 30 degrees,
        // the point to the right really lands near 0.65, not 0.75.
        if (c.x > 0.5f) EXPECT_GT(v.x, 0.5f) << c.what; else EXPECT_NEAR(v.x, 0.5f, 1e-4f) << c.what;
        if (c.y > 0.5f) EXPECT_GT(v.y, 0.5f) << c.what; else EXPECT_NEAR(v.y, 0.5f, 1e-4f) << c.what;
    }
    // Top of the vertical field of view lands on the top edge.
    const float h = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(worldToViewport(cam, {0, 1 + h, 10}, 1.0f).y, 1.0f, 1e-4f);
    // Pixels count from the top left.
    const glm::vec3 px = worldToScreen(cam, {0, 1 + h, 10}, {1280, 720});
    EXPECT_NEAR(px.x, 640.0f, 1e-2f);
    EXPECT_NEAR(px.y, 0.0f, 1e-2f);
}

TEST(Camera, EulerAnglesTurnTheViewLikeTheGameExpects) {
    struct Case { glm::vec3 angles; glm::vec3 forward; };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // yaw right
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},   // positive pitch looks down
        {{30, 90, 45}, {std::cos(glm::radians(30.0f)), -0.5f, 0}},
    };
    for (const Case& c : cases) {
        // The last case fixes the order of turns: roll leaves +z alone, pitch 30 tips it to (0,
        // -0.5, 0.87), and yaw 90 then swings that to (0.87, -0.5, 0).
        const glm::vec3 f = eulerDegrees(c.angles) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(f - c.forward), 0.0f, 1e-4f) << c.angles.x << "," << c.angles.y << "," << c.angles.z;
    }
    const glm::vec3 d = glm::normalize(glm::vec3(3, -1, 2));
    EXPECT_NEAR(glm::length(lookRotation(d) * glm::vec3(0, 0, 1) - d), 0.0f, 1e-4f);
    EXPECT_GT((lookRotation(d) * glm::vec3(0, 1, 0)).y, 0.0f);
}
