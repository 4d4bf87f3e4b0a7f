/*
 * Loads the vehicle test scene once per truck id, drives it at full throttle and then checks
 * position, tilt, coupling and the surface below. The truck id has to be set before the scene
 * loads, since the scene spawns the truck.
 */
#include <string>

#include "VehicleFixture.h"
#include "platform/core/Templates.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;
using namespace content;
using namespace content::vehicles;

namespace {

// The parameter is the truck's tuning id, which also names the test.
struct TrackDrive : VehicleFixture, ::testing::WithParamInterface<const char*> {};

}  // namespace

// Full throttle for 20 s along the straight of the test scene, across the seam of its two road
// meshes: the truck stays upright, on the road, and hitched.
TEST_P(TrackDrive, DrivesTwentySecondsUprightAndHitched) {
    setVehicleTestTruck(GetParam());
    engine.scenes().loadSceneNow(kVehicleTestScene);
    engine.stepFrames(2);
    auto* vehicle = engine.world().findObjectOfType<VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->tuningId, GetParam());
    GameObject& truck = vehicle->gameObject();
    auto* joint = truck.getComponent<BallJoint>();
    // One second without throttle lets the truck settle on its wheels first.
    engine.stepSeconds(1.0);
    vehicle->setInputs({.throttle = 1.0f});
    engine.stepSeconds(20.0);
    const vec3 p = truck.transform().position();
    EXPECT_GT(p.z, 140.0f) << "drove along the straight";
    EXPECT_LT(std::abs(p.x), 3.0f) << "kept to the road";
    // An up vector with y above 0.98 means a tilt of less than about 11.5 degrees.
    EXPECT_GT(truck.transform().up().y, 0.98f) << "upright";
    // Trucks without a trailer have no joint, so the coupling checks do not apply to them.
    if (joint) {
        EXPECT_NE(vehicle->trailer(), nullptr);
        EXPECT_LT(joint->separation(), 0.05f) << "still hitched";
        EXPECT_GT(vehicle->trailer()->transform().up().y, 0.98f);
    }
    // The ray starts 5 m above the truck and looks only at the road layer, so the truck's own
    // colliders cannot be what it hits.
    auto hit = physics.raycast(p + vec3(0, 5, -2), {0, -1, 0}, 20.0f, 1u << shared::layers::Road);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->collider->compareTag("Road"));
}

INSTANTIATE_TEST_SUITE_P(Trucks, TrackDrive,
                         ::testing::Values("fastar4440", "firerescue", "keewoodt680", "keewoodw900", "linefreightercc",
                                           "linefreighterxl", "longfastarcargo", "mechurban", "montsubishitow",
                                           "noscatpeperbelt", "peperbelt386", "voltovn", "longfastarrace"),
                         [](const auto& info) { return std::string(info.param); });
