/*
 * Steps a whole PhysicsWorld to check wheels and ball joints by what they do to bodies over time.
 * The car tests share a fixture that lays a road and builds a four-wheeled car afresh for each
 * test; a test then changes the world through handles, steps it, and reads wheel states, poses or
 * velocities back. The joint tests build small worlds of their own with gravity off for their
 * bodies, so that only the joint and the starting speeds move them.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"

using namespace engine;

namespace {

struct CarFixture : ::testing::Test {
    PhysicsWorld w;
    BodyHandle car;
    std::vector<WheelHandle> wheels;

    void SetUp() override {
        BodyDesc road;
        road.mass = 0.0f;
        road.tag = "Road";
        // The index order makes both triangles face up: for 0, 2, 1 the edges run along +z and
        // then +x, and their cross product points to +y.
        road.colliders.push_back(CollisionShape::triangleMesh({{-100, 0, -100}, {100, 0, -100}, {-100, 0, 100}, {100, 0, 100}},
                                                        {0, 2, 1, 1, 2, 3}));
        w.createBody(road);
        BodyDesc d;
        d.colliders.push_back(CollisionShape::box({0.9f, 0.4f, 2.0f}, {0, 0.9f, 0}));
        d.mass = 1200.0f;
        d.centerOfMass = {0, 0.6f, 0};
        d.pose.position = {0, 0.1f, 0};
        car = w.createBody(d);
        // The nesting fixes the indices the tests rely on: 0 is (-x, -z), 1 is (-x, +z), 2 is (+x,
        // -z) and 3 is (+x, +z).
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.3f, 1.3f}) {
                WheelDesc wd;
                wd.radius = 0.33f;
                wd.suspensionTravel = 0.2f;
                wd.mountPoint = {x, 0.45f, z};
                // A quarter of the 1200 kg car is 300 kg, and this rate carries that weight at
                // 0.08 m of compression, well inside the 0.2 m of travel.
                wd.springRate = 300.0f * 9.81f / 0.08f;
                wd.damperRate = 4000.0f;
                wheels.push_back(w.addWheel(car, wd));
            }
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) w.step();
    }
};

}  // namespace

TEST_F(CarFixture, WheelsCarryTheCarOnTheGroundAndHangInTheAir) {
    run(100);
    float load = 0.0f;
    for (auto h : wheels) {
        const WheelState& s = w.wheelState(h);
        EXPECT_TRUE(s.grounded);
        EXPECT_GT(s.compression, 0.0f);
        load += s.load;
    }
    // The four springs together must hold up the whole weight, 11772 N; the margin leaves room for
    // motion that has not quite died out.
    EXPECT_NEAR(load, 1200.0f * 9.81f, 300.0f);
    w.setPose(car, {{0, 20, 0}, {1, 0, 0, 0}});
    w.setVelocity(car, {0, 0, 0});
    w.step();
    for (auto h : wheels) {
        EXPECT_FALSE(w.wheelState(h).grounded);
        EXPECT_EQ(w.wheelState(h).load, 0.0f);
    }
}

// Which wheels have work to do is kept between steps: a car made kinematic, made dynamic
// again, or given a wheel more or one less must be seen at the next step.
TEST_F(CarFixture, WheelsFollowTheirBodyInAndOutOfKinematic) {
    run(100);
    w.setKinematic(car, true);
    w.step();
    for (auto h : wheels) EXPECT_FALSE(w.wheelState(h).grounded);
    w.setKinematic(car, false);
    run(60);
    for (auto h : wheels) EXPECT_TRUE(w.wheelState(h).grounded);
    // Copied before the removal, so that an equal wheel can be built from it afterwards.
    const WheelDesc wd = w.wheelDesc(wheels[3]);
    w.removeWheel(wheels[3]);
    // This step runs with three wheels, so the removal takes effect before the count is back at
    // four.
    w.step();
    wheels[3] = w.addWheel(car, wd);
    run(60);
    float load = 0.0f;
    for (auto h : wheels) {
        EXPECT_TRUE(w.wheelState(h).grounded);
        load += w.wheelState(h).load;
    }
    EXPECT_NEAR(load, 1200.0f * 9.81f, 300.0f);
}

// The rays keep what was near them: whatever arrives after, static or moving, and a road the
// car is moved onto, must still be found.
TEST_F(CarFixture, WheelsFindWhatComesUnderThemAfterTheyLooked) {
    BodyDesc far;
    far.mass = 0.0f;
    far.colliders.push_back(CollisionShape::box({20.0f, 0.5f, 20.0f}));
    far.pose.position = {300.0f, -0.5f, 0.0f};
    const BodyHandle farRoad = w.createBody(far);
    run(60);
    // SetUp does not keep the road's handle, so it is read back from a wheel resting on it. The
    // check below makes sure it names a real body before other wheels are compared with it.
    const BodyHandle road = w.wheelState(wheels[0]).groundBody;
    ASSERT_TRUE(w.exists(road));

    BodyDesc kerb;
    kerb.mass = 0.0f;
    kerb.colliders.push_back(CollisionShape::box({0.3f, 0.05f, 0.3f}));
    kerb.pose.position = {-0.8f, 0.05f, -1.3f};
    const BodyHandle step = w.createBody(kerb);
    BodyDesc plate;
    plate.kinematic = true;
    plate.mass = 10.0f;
    plate.colliders.push_back(CollisionShape::box({0.3f, 0.05f, 0.3f}));
    // Starts about 40 m ahead of the car and stays there for two steps, so its later move under
    // wheel 3 comes after the wheels have already looked.
    plate.pose.position = {0.8f, 0.05f, 40.0f};
    const BodyHandle slide = w.createBody(plate);
    run(2);
    w.setPose(slide, {{0.8f, 0.05f, 1.3f}, {1, 0, 0, 0}});
    run(1);
    EXPECT_EQ(w.wheelState(wheels[0]).groundBody, step);
    EXPECT_EQ(w.wheelState(wheels[3]).groundBody, slide);
    EXPECT_EQ(w.wheelState(wheels[1]).groundBody, road);

    Pose there = w.pose(car);
    // The first road ends at x = 100, so after a shift of 300 only the far road can be below.
    // Height and rotation are kept.
    there.position.x += 300.0f;
    w.setPose(car, there);
    run(1);
    for (auto h : wheels) EXPECT_EQ(w.wheelState(h).groundBody, farRoad);
}

TEST_F(CarFixture, MotorTorqueDrivesRpmAndBrakeStops) {
    run(50);
    for (auto h : wheels) w.setWheelMotorTorque(h, 400.0f);
    run(150);
    EXPECT_GT(w.velocity(car).z, 3.0f);
    EXPECT_GT(w.wheelState(wheels[0]).rpm, 60.0f);
    for (auto h : wheels) {
        // The motor torque was set once and lasted through the run, so it has to be cleared or it
        // would work against the brakes.
        w.setWheelMotorTorque(h, 0.0f);
        w.setWheelBrakeTorque(h, 3000.0f);
    }
    run(150);
    EXPECT_NEAR(w.velocity(car).z, 0.0f, 0.05f);
}

TEST_F(CarFixture, SteeredWheelsTurnTheCar) {
    run(50);
    for (auto h : wheels) w.setWheelMotorTorque(h, 300.0f);
    w.setWheelSteerAngle(wheels[1], 20.0f);  // front left (z = +1.3)
    w.setWheelSteerAngle(wheels[3], 20.0f);
    run(150);
    EXPECT_FLOAT_EQ(w.wheelState(wheels[1]).steerAngle, 20.0f);
    EXPECT_GT(w.pose(car).position.x, 1.0f) << "positive steer turns right (+x)";
}

TEST(BallJoint, HoldsTheHitchAndFollowsAChangedConnectedBody) {
    PhysicsWorld w;
    auto box = [&](glm::vec3 at) {
        BodyDesc d;
        d.colliders.push_back(CollisionShape::box(glm::vec3(0.5f)));
        d.pose.position = at;
        d.useGravity = false;
        return w.createBody(d);
    };
    const BodyHandle puller = box({0, 5, 0});
    const BodyHandle first = box({0, 5, -2});
    const BodyHandle second = box({4, 5, -2});
    BallJointDesc j;
    j.body = puller;
    // Given in the puller's own frame: in the world it starts at z = -1, midway between the two
    // bodies.
    j.anchor = {0, 0, -1};
    j.connectedBody = first;
    const JointHandle joint = w.createBallJoint(j);
    w.setVelocity(puller, {0, 0, 3});
    for (int i = 0; i < 100; ++i) w.step();
    EXPECT_LT(w.jointSeparation(joint), 0.02f);
    // The two equal boxes end up sharing the 3 m/s, so about 1.5 m/s over 2 s takes this one from
    // z = -2 to around 1.
    EXPECT_GT(w.pose(first).position.z, 0.5f) << "the first body is pulled along";

    w.setJointConnectedBody(joint, second);
    EXPECT_EQ(w.jointConnectedBody(joint), second);
    const float firstZ = w.pose(first).position.z;
    const float secondZ = w.pose(second).position.z;
    w.setVelocity(puller, {0, 0, 3});
    for (int i = 0; i < 100; ++i) w.step();
    EXPECT_GT(w.pose(second).position.z - secondZ, 3.0f);
    // The factor 2.0 is the time of 100 steps at 0.02 s each; a body that nothing pulls covers its
    // speed times that.
    EXPECT_NEAR(w.pose(first).position.z - firstZ, w.velocity(first).z * 2.0f, 0.2f) << "coasts, no longer pulled";
}

TEST(BallJoint, YawLimitStopsTheSwing) {
    PhysicsWorld w;
    BodyDesc d;
    d.colliders.push_back(CollisionShape::box({0.2f, 0.2f, 1.0f}));
    d.pose.position = {0, 5, -1};
    d.useGravity = false;
    const BodyHandle arm = w.createBody(d);
    BallJointDesc j;
    // No connected body is given, so the arm is held to a fixed point: its anchor starts at (0, 5,
    // 0) in the world.
    j.body = arm;
    j.anchor = {0, 0, 1};
    j.limits = {30.0f, 10.0f, 10.0f};
    w.createBallJoint(j);
    w.setAngularVelocity(arm, {0, 3, 0});
    for (int i = 0; i < 100; ++i) w.step();
    // Yaw is read from where the arm's +z axis points, and 57.3 turns radians into degrees. The
    // bound lets the arm overrun its 30 degree limit by 3.
    const glm::vec3 f = w.pose(arm).rotation * glm::vec3(0, 0, 1);
    EXPECT_LT(std::abs(std::atan2(f.x, f.z)) * 57.3f, 33.0f);
}
