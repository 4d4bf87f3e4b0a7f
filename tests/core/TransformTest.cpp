/*
 * Checks the engine's rotation conventions and how transforms keep world values in step with local
 * ones. The rotation tests compare fixed angles with known directions. The transform tests change
 * objects in a parent chain and compare the world getters with a plain recursive rebuild from the
 * local values. The last test follows a watched object as reads make it fresh and changes make it
 * stale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/TransformWatch.h"

using namespace engine;

namespace {
// The tolerance leaves room for expected values rounded to three decimals, such as 0.866 for cos
// 30. A miss does not end the test, so one call can report all three components.
void expectNear(vec3 a, vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}
}  // namespace

TEST(Math, EulerAnglesApplyZThenXThenY) {
    struct Case { vec3 euler; vec3 forward; vec3 up; };
    // The last row mixes two axes and so fixes their order. Pitch 30 takes forward (0, 0, 1) to
    // (0, -0.5, 0.866), then yaw 90 carries z onto x, giving (0.866, -0.5, 0). With yaw first,
    // forward would end at (1, 0, 0).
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
    // Angles are compared number by number, so they are written as they come back: 350 for -10,
    // and 315 for -45 below. The pitches stay clear of 90 and 270, where yaw and roll cannot be
    // told apart.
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
    // The parent's yaw turns the local (0, 0, 5) into (5, 0, 0), and its position adds 10 on x,
    // which gives (15, 0, 0).
    child->transform().setLocalPosition({0, 0, 5});
    expectNear(child->transform().position(), {15, 0, 0}, "child world position");
    child->transform().setParent(nullptr, true);
    expectNear(child->transform().position(), {15, 0, 0}, "kept when detached");
    child->transform().setParent(&parent->transform(), true);
    expectNear(child->transform().localPosition(), {0, 0, 5}, "local again after re-attach");
}

namespace {
// World values rebuilt from the local ones, as if nothing were cached.
mat4 uncachedWorld(const Transform& t) {
    // Scale acts first, then rotation, then translation; in another order the offset itself would
    // be scaled or turned.
    const mat4 local = glm::translate(mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(mat4(1.0f), t.localScale());
    return t.parent() ? uncachedWorld(*t.parent()) * local : local;
}
quat uncachedRotation(const Transform& t) {
    return t.parent() ? glm::normalize(uncachedRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
// Multiplies component by component and leaves out the rotations between levels: root (2, 1, 3)
// over middle (1, 2, 1) gives (2, 2, 3) however either is turned.
vec3 uncachedScale(const Transform& t) { return t.parent() ? uncachedScale(*t.parent()) * t.localScale() : t.localScale(); }
}  // namespace

TEST(Transform, CachedWorldValuesFollowEveryChange) {
    // Root -> Middle -> Leaf, plus Other; every row changes something after all were read once.
    struct Objects { Transform &root, &middle, &leaf, &other; };
    struct Case { const char* what; std::function<void(Objects&)> change; };
    const Case cases[] = {
        {"root moved", [](Objects& o) { o.root.setLocalPosition({5, 1, 0}); }},
        {"middle turned", [](Objects& o) { o.middle.setLocalEulerAngles({0, 45, 10}); }},
        {"root scaled", [](Objects& o) { o.root.setLocalScale({2, 1, 3}); }},
        {"leaf placed in the world", [](Objects& o) { o.leaf.setPosition({1, 2, 3}); }},
        {"root rotated about its axes", [](Objects& o) { o.root.rotate({0, 30, 0}); }},
        {"middle turned about a point", [](Objects& o) { o.middle.rotateAround({0, 0, 0}, {0, 1, 0}, 90); }},
        {"leaf looks at a point", [](Objects& o) { o.leaf.lookAt({10, 0, 10}); }},
        {"middle moved under another parent", [](Objects& o) { o.middle.setParent(&o.other, false); }},
        {"leaf detached keeping its place", [](Objects& o) { o.leaf.setParent(nullptr, true); }},
        {"middle read, then root moved", [](Objects& o) {
             (void)o.middle.position();
             o.root.setLocalPosition({0, 0, 9});
         }},
        {"leaf read after a middle change, then root turned", [](Objects& o) {
             // Leaf goes stale here and the read below makes it fresh again, so the root's turn
             // has to reach it a second time.
             o.middle.setLocalPosition({1, 1, 1});
             (void)o.leaf.position();
             o.root.setLocalRotation(math::fromEuler({0, 0, 20}));
         }},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps one row's change out of the next.
        Engine engine;
        World& w = engine.world();
        Transform& root = w.createObject("Root")->transform();
        Transform& middle = w.createObject("Middle", &root)->transform();
        Transform& leaf = w.createObject("Leaf", &middle)->transform();
        Transform& other = w.createObject("Other")->transform();
        root.setLocalPosition({1, 0, 2});
        middle.setLocalPosition({0, 3, 0});
        middle.setLocalScale({1, 2, 1});
        leaf.setLocalPosition({0, 0, 4});
        other.setLocalEulerAngles({0, 90, 0});
        Objects objects{root, middle, leaf, other};
        // Reads every object first so that there are cached values to go stale; without this a
        // missed update could pass unnoticed.
        for (Transform* t : {&root, &middle, &leaf, &other}) (void)t->localToWorld();
        c.change(objects);
        for (Transform* t : {&root, &middle, &leaf, &other}) {
            const mat4 expected = uncachedWorld(*t);
            const std::string what = std::string(c.what) + ": " + t->gameObject().name();
            expectNear(t->position(), vec3(expected[3]), what.c_str());
            // The expected rotation is built from quaternions, because the matrix also carries
            // scale and its axes are not unit length.
            expectNear(t->forward(), uncachedRotation(*t) * math::kForward, (what + " forward").c_str());
            expectNear(t->lossyScale(), uncachedScale(*t), (what + " scale").c_str());
            expectNear(t->transformPoint({1, 1, 1}), vec3(expected * vec4(1, 1, 1, 1)), (what + " point").c_str());
        }
    }
}

TEST(TransformWatch, NotesAWatchedObjectEachTimeItGoesStale) {
    Engine engine;
    World& w = engine.world();
    Transform& root = w.createObject("Root")->transform();
    Transform& leaf = w.createObject("Leaf", &root)->transform();
    std::vector<HandleId> moved;
    {
        TransformWatch watch;
        // Notes mark the step from fresh to stale. The first root move and the later scale change
        // each find the leaf freshly read, so its id is listed twice.
        watch.watch(leaf);
        (void)leaf.position();
        root.setLocalPosition({1, 0, 0});
        root.setLocalPosition({2, 0, 0});  // the leaf is still stale: noted once
        (void)leaf.position();
        leaf.setLocalScale({2, 2, 2});
        EXPECT_TRUE(watch.take(moved));
        EXPECT_EQ(moved, (std::vector<HandleId>{leaf.gameObject().handleId(), leaf.gameObject().handleId()}));
        EXPECT_TRUE(watch.take(moved));
        EXPECT_TRUE(moved.empty());
        // The read in each pass makes the leaf fresh, so each move adds a note until there are
        // more than the watch keeps. take() then returns false with an empty list, and the call
        // after that succeeds again.
        for (int i = 0; i < 10000; ++i) {
            (void)leaf.position();
            leaf.setLocalPosition({0, static_cast<float>(i), 0});
        }
        EXPECT_FALSE(watch.take(moved)) << "more than it keeps";
        EXPECT_TRUE(moved.empty());
        EXPECT_TRUE(watch.take(moved));
        (void)leaf.position();
    }
    // The watch is gone; moving what it watched notes nothing anywhere.
    root.setLocalPosition({3, 0, 0});
    // The leaf's local x is 0, so its world x is the root's 3; its own scale does not move it.
    EXPECT_NEAR(leaf.position().x, 3.0f, 1e-6f);
}
