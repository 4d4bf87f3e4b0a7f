#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace engine;

namespace {
void expectNear(vec3 a, vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}
}  // namespace

TEST(Math, EulerAnglesApplyZThenXThenY) {
    struct Case { vec3 euler; vec3 forward; vec3 up; };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // pitch up
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll
        {{30, 90, 0}, {0.866f, -0.5f, 0}, {0.5f, 0.866f, 0}},
    };
    for (const Case& c : cases) {
        const quat q = math::fromEuler(c.euler);
        expectNear(q * math::kForward, c.forward, "forward");
        expectNear(q * math::kUp, c.up, "up");
    }
}

TEST(Math, EulerRoundTripAndLookRotation) {
    const vec3 angles[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {80, 10, 300}};
    for (vec3 a : angles) expectNear(math::toEuler(math::fromEuler(a)), a, "round trip");
    const quat look = math::lookRotation({1, 0, 1});
    expectNear(math::toEuler(look), {0, 45, 0}, "look yaw");
    const quat uphill = math::lookRotation({0, 1, 1});
    expectNear(math::toEuler(uphill), {315, 0, 0}, "uphill pitch is negative x");
}

TEST(Transform, WorldAndLocalFollowTheParent) {
    Engine engine;
    GameObject* parent = engine.world().createObject("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    GameObject* child = engine.world().createObject("C", &parent->transform());
    child->transform().setLocalPosition({0, 0, 5});
    expectNear(child->transform().position(), {15, 0, 0}, "child world position");
    child->transform().setParent(nullptr, true);
    expectNear(child->transform().position(), {15, 0, 0}, "kept when detached");
    child->transform().setParent(&parent->transform(), true);
    expectNear(child->transform().localPosition(), {0, 0, 5}, "local again after re-attach");
}
