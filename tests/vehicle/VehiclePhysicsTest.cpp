/*
 * Drives a truck and trailer on a proving ground and checks the physics state behind them: wheel
 * contact, hitch joint, gears, brakes and body velocity. Each test gets a fresh ground, advances
 * it by whole steps with constant inputs and then queries the rig and the world. Most tests first
 * run some steps without input, so the rig has settled on its springs before anything is measured.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/ProvingGround.h"

using namespace engine;

namespace {

struct RigFixture : ::testing::Test {
    // ground must be declared before rig and world, because members are initialised in declaration
    // order and both references point into it. The chosen truck needs a trailer, as the tests
    // dereference rig.trailer().
    ProvingGround ground{*findTruckTuning("voltovn")};
    TruckRig& rig = ground.rig();
    PhysicsWorld& world = ground.world();

    // In the inputs passed below, the second value is the throttle and the fourth the handbrake.
    void drive(const VehicleInputs& in, int steps) {
        for (int i = 0; i < steps; ++i) ground.step(in);
    }
};

}  // namespace

TEST_F(RigFixture, StandsOnItsWheelsWithTheHitchTogether) {
    drive({}, 100);
    for (WheelHandle w : rig.truck().wheels()) EXPECT_TRUE(world.wheelState(w).grounded);
    for (WheelHandle w : rig.trailer()->wheels()) EXPECT_TRUE(world.wheelState(w).grounded);
    const float y = world.pose(rig.truck().body()).position.y;
    EXPECT_NEAR(y, 0.0f, 0.08f) << "origin on the ground: the truck rides on its springs, not its box";
    EXPECT_LT(world.jointSeparation(rig.truck().hitch()), 0.02f);
}

TEST_F(RigFixture, SpeedIsSignedAndNegativeThrottleReverses) {
    drive({}, 25);
    drive({0.0f, -1.0f, 0.0f, 0.0f}, 150);
    EXPECT_LT(rig.truck().speed(), -0.5f);
    EXPECT_EQ(rig.truck().gear(), -1);
    // The extra 0.3 allows a small overshoot past the reverse limit.
    EXPECT_GE(rig.truck().speed(), -Drivetrain::kReverseLimit - 0.3f);
    // Forward throttle while rolling back brakes first.
    drive({0.0f, 1.0f, 0.0f, 0.0f}, 5);
    // Read after only 5 steps, while the rig can still be rolling back; once it drives forward the
    // brake has no reason to be on.
    EXPECT_GT(rig.truck().serviceBrake(), 0.0f);
}

TEST_F(RigFixture, HandbrakeHoldsAgainstThrottleLessThanItGoes) {
    drive({}, 25);
    drive({0.0f, 0.3f, 0.0f, 1.0f}, 150);
    EXPECT_LT(std::abs(rig.truck().speed()), 0.3f);
}

TEST_F(RigFixture, SteeringLockShrinksWithSpeed) {
    EXPECT_GT(rig.truck().maxSteerAngleDeg(0.0f), 30.0f);
    EXPECT_LT(rig.truck().maxSteerAngleDeg(25.0f), 10.0f);
}

// While held, the trailer is kinematic and must follow the truck in a straight line with the hitch
// closed. The second drive shows that handing it back to the solver at speed does not tear the
// joint open.
TEST_F(RigFixture, HeldTrailerRidesAlongAndIsReleasedDynamic) {
    rig.holdTrailer();
    EXPECT_TRUE(world.isKinematic(rig.trailer()->body()));
    drive({0.0f, 1.0f, 0.0f, 0.0f}, 200);
    EXPECT_LT(world.jointSeparation(rig.truck().hitch()), 0.05f);
    EXPECT_LT(std::abs(rig.hitchAngleDeg()), 0.5f);
    rig.releaseTrailer();
    EXPECT_FALSE(world.isKinematic(rig.trailer()->body()));
    drive({0.0f, 1.0f, 0.0f, 0.0f}, 100);
    EXPECT_LT(world.jointSeparation(rig.truck().hitch()), 0.05f);
    EXPECT_GT(rig.truck().speed(), 5.0f);
}

TEST_F(RigFixture, ResetTeleportsBothAndStopsThem) {
    drive({0.5f, 1.0f, 0.0f, 0.0f}, 300);
    const Pose to{{50.0f, 0.2f, 300.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))};
    rig.reset(to);
    // Checked before any further step, since gravity would give the body a velocity again.
    EXPECT_EQ(glm::length(world.velocity(rig.truck().body())), 0.0f);
    EXPECT_NEAR(glm::length(world.pose(rig.truck().body()).position - to.position), 0.0f, 1e-4f);
    EXPECT_NEAR(rig.hitchAngleDeg(), 0.0f, 0.01f);
    drive({}, 100);
    EXPECT_LT(world.jointSeparation(rig.truck().hitch()), 0.02f);
    // The rig is placed 0.2 above the ground and drops onto its wheels, so the 0.3 covers that
    // fall and leaves about 0.22 for sideways drift.
    EXPECT_LT(glm::length(world.pose(rig.truck().body()).position - to.position), 0.3f);
}

TEST_F(RigFixture, ChangedHitchAnchorMovesTheCoupling) {
    drive({}, 25);
    const glm::vec3 a = rig.truck().hitchAnchor();
    rig.truck().setHitchAnchor({a.x, 1.15f, -6.5f});
    EXPECT_EQ(world.jointAnchor(rig.truck().hitch()), glm::vec3(a.x, 1.15f, -6.5f));
    rig.truck().uncoupleTrailer();
    // hitch() is still called after uncoupling; the world must then report that its joint is gone.
    EXPECT_FALSE(world.exists(rig.truck().hitch()));
}
