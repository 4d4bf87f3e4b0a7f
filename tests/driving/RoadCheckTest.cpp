/*
 * Tests when a truck is put back on the road, and a few small scenery behaviours. The truck is
 * placed on the road, on the grass or on its side, the engine is stepped to just before and just
 * after the time limit, and the resets are counted. The scenery parts share one test and are
 * driven directly or by stepping frames.
 */
#include "DriverControlsFixture.h"
#include "controls/TruckReset.h"
#include "controls/VehicleStandardInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "shared/TruckSoundHooks.h"
#include "world/BobbingBoat.h"
#include "world/CorrigeDraw.h"
#include "world/RoadCheck.h"
#include "world/TunelVisualization.h"

using namespace engine;

namespace {

// The pointers are null until build() has run, so each test calls it first. The truck is placed at
// the given position, with x between -6 and 6 being on the road.
struct RoadChecks : DriverControlsFixture {
    GameObject* t = nullptr;
    RoadCheck* check = nullptr;
    TruckReset* reset = nullptr;
    void build(vec3 at) {
        road();
        t = truck("mechurban", at);
        t->getComponent<VehicleStandardInput>()->setEnabled(true);
        check = t->getComponent<RoadCheck>();
        reset = t->getComponent<TruckReset>();
    }
};

}  // namespace

TEST(RoadCheckAngles, TippedBeyond45DegreesExceptExactly180) {
    struct Case { float pitch, roll; bool upright; };
    // The limit belongs to the upright side: 45 passes and 45.5 does not. Angles run up to 360, so
    // 315 is a lean of -45 and passes, while 314 is -46 and fails. Exactly 180 counts as upright
    // on either axis.
    const Case cases[] = {{0, 0, true},    {0, 45, true},    {0, 45.5f, false}, {0, 90, false}, {0, 180, true},
                          {0, 270, false}, {0, 315, true},   {0, 320, true},    {90, 0, false}, {180, 180, true},
                          {46, 0, false},  {314, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(RoadCheck::uprightAt(c.pitch, c.roll), c.upright) << c.pitch << " " << c.roll;
}

TEST_F(RoadChecks, OffTheRoadForOverFourSecondsIsReset) {
    build({30, 0.3f, 100});  // on the grass beside the road
    std::vector<bool> grass;
    // The hook is shared by the process and refers to a local list, so it is cleared before the
    // test ends; a later call would write to a list that is gone.
    shared::truck_sound::setTruckOverGrass = [&grass](bool g) { grass.push_back(g); };
    // At 3.9 s the limit is not yet reached; at 4.3 s it has passed, and there must be one reset,
    // not several.
    engine.stepSeconds(3.9);
    EXPECT_EQ(reset->resets, 0);
    EXPECT_FALSE(check->isOnRoad);
    engine.stepSeconds(0.4);
    EXPECT_EQ(reset->resets, 1);
    engine.stepSeconds(0.3);
    EXPECT_FALSE(t->getComponent<Rigidbody>()->isKinematic());
    shared::truck_sound::setTruckOverGrass = nullptr;
}

TEST_F(RoadChecks, OnTheRoadUprightIsLeftAloneAndReturningClearsTheCount) {
    build({0, 0.3f, 100});
    std::vector<bool> grass;
    shared::truck_sound::setTruckOverGrass = [&grass](bool g) { grass.push_back(g); };
    engine.stepSeconds(6.0);
    EXPECT_TRUE(check->isOnRoad);
    EXPECT_EQ(reset->resets, 0);
    ASSERT_FALSE(grass.empty());
    // The hook may report more than once, so the last value is the one that tells the present
    // state.
    EXPECT_FALSE(grass.back());
    // Off for 3 s, back for a moment, off for 3 s more: no reset.
    auto* body = t->getComponent<Rigidbody>();
    // In glm the first number is w, so this quaternion means no rotation.
    body->setPositionAndRotation({30, 0.3f, 100}, quat(1, 0, 0, 0));
    engine.stepSeconds(3.0);
    EXPECT_TRUE(grass.back()) << "off the road: over grass";
    body->setPositionAndRotation({0, 0.3f, 100}, quat(1, 0, 0, 0));
    engine.stepSeconds(1.2);
    body->setPositionAndRotation({30, 0.3f, 100}, quat(1, 0, 0, 0));
    // The truck has now been off the road for 6 s in all, but for no more than 3 s at a stretch. A
    // count that merely paused on the road would have caused a reset.
    engine.stepSeconds(3.0);
    EXPECT_EQ(reset->resets, 0);
    shared::truck_sound::setTruckOverGrass = nullptr;
}

TEST_F(RoadChecks, TippedOnTheRoadIsResetFourToFiveSecondsLater) {
    build({0, 0.3f, 100});
    // Lets the truck settle on its wheels first, so that the count starts with the tipping.
    engine.stepSeconds(1.5);
    auto* body = t->getComponent<Rigidbody>();
    // Set 1.5 up because a truck rolled by 90 degrees needs room beside it to avoid starting
    // inside the road.
    body->setPositionAndRotation({0, 1.5f, 100}, math::fromEuler({0, 0, 90}));
    engine.stepSeconds(3.9);
    EXPECT_EQ(reset->resets, 0);
    engine.stepSeconds(1.2);
    EXPECT_EQ(reset->resets, 1);
    engine.stepSeconds(0.5);
    EXPECT_GT(t->transform().up().y, 0.95f);
}

TEST_F(DriverControlsFixture, TunnelHidesTheMountainWhileInsideAndTheScaleFixerRunsOnce) {
    GameObject* mountain = engine.world().createObject("Mountain");
    auto* mesh = mountain->addComponent<MeshRenderer>();
    GameObject* tunnel = engine.world().createObject("Tunnel");
    auto* vis = tunnel->addComponent<TunelVisualization>();
    vis->montain = mesh;
    auto* inside = tunnel->addComponent<BoxCollider>();
    // The trigger calls are made by hand, so no physics step or moving truck is needed.
    vis->onTriggerEnter(*inside);
    EXPECT_FALSE(mesh->enabled());
    vis->onTriggerExit(*inside);
    EXPECT_TRUE(mesh->enabled());

    GameObject* dressing = engine.world().createObject("Dressing");
    GameObject* tree = engine.world().createObject("Tree", &dressing->transform());
    tree->transform().setLocalScale({-1, 2, -3});
    dressing->addComponent<CorrigeDraw>();
    // The fixer takes the sign off the child's scale and then removes itself, so both the result
    // and its absence are checked after two frames.
    engine.stepFrames(2);
    EXPECT_EQ(tree->transform().localScale(), vec3(1, 2, 3));
    EXPECT_EQ(dressing->getComponent<CorrigeDraw>(), nullptr);

    GameObject* boat = engine.world().createObject("Boat");
    boat->transform().setPositionAndRotation({5, 0, 7}, math::fromEuler({0, 40, 0}));
    boat->addComponent<BobbingBoat>();
    engine.stepSeconds(1.0);
    const double time = engine.time().time;
    // The height follows game time itself and swings between -0.21 and -0.09. It changes by at
    // most 0.06 a second, so the margin of 0.01 covers being a frame apart.
    EXPECT_NEAR(boat->transform().position().y, std::cos(time) * 0.06 - 0.15, 0.01);
    EXPECT_FLOAT_EQ(boat->transform().position().x, 5.0f);
    EXPECT_NEAR(math::toEuler(boat->transform().rotation()).y, 40.0f, 0.5f);
}
