/*
 * Steers a truck through its player controls and checks what comes out: touch pedals, on-screen
 * arrows, tilt, keyboard, gamepad and a draggable steering knob feed a reader component, whose
 * throttle, brake and steer values are compared with expected numbers and in places with what
 * reached the vehicle. Most tests build a settled truck first, set an input, step the engine, then
 * read the result, because inputs only take effect when frames run. Gear, pedal direction, control
 * mode, sensitivities, waypoints and world offset are static state shared by everything in the
 * process, so each test sets the ones it depends on.
 */
#include <cmath>

#include "../driving/DriverControlsFixture.h"
#include "controls/ArrowMovement.h"
#include "controls/Joystick.h"
#include "controls/TruckReset.h"
#include "controls/VehicleStandardInput.h"
#include "gameplay/VXGameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

struct VehicleInput : DriverControlsFixture {
    GameObject* t = nullptr;
    VehicleStandardInput* reader = nullptr;
    VehicleController* vehicle = nullptr;
    // Leaves a truck standing on a road with its reader enabled; the platform is chosen before the
    // truck is created. Tests must call this before touching t, reader or vehicle, which are null
    // until then.
    void build(bool onMobile) {
        mobile(onMobile);
        road();
        t = truck("mechurban");
        reader = t->getComponent<VehicleStandardInput>();
        vehicle = t->getComponent<VehicleController>();
        reader->setEnabled(true);
        engine.stepSeconds(1.0);  // settle on the wheels
    }
    // One frame at a given forward speed.
    void frameAt(float speed) {
        // The velocity is set right before the step, so the reader sees the wanted speed and not
        // one left over from the previous case. Multiplying by the truck's own forward makes the
        // speed independent of its heading.
        t->getComponent<Rigidbody>()->setVelocity(t->transform().forward() * speed);
        engine.stepFrames(1);
    }
};

}  // namespace

// The pedal mapping with continuous forward-and-reverse, by gear, pedal and speed.
TEST_F(VehicleInput, PedalsMapByGearAndSpeed) {
    build(true);
    ASSERT_TRUE(reader->isMobile);
    ASSERT_TRUE(reader->continuousForwardAndReverse);
    struct Case { bool forwardGear; int pedal; float speed; float throttle, brake; };
    const Case cases[] = {
        {true, +1, 5.0f, 1.0f, 0.0f},   // moving: accelerator drives
        {true, -1, 5.0f, 0.0f, 1.0f},   // moving: brake pedal brakes
        {true, -1, 0.0f, 0.0f, 0.0f},   // standing in forward gear: brake pedal does nothing
        {true, +1, 0.0f, 1.0f, 0.0f},
        {false, -1, 0.0f, -1.0f, 0.0f},  // reverse gear, standing: accelerator backs up
        {false, +1, 0.0f, 0.0f, 1.0f},   // reverse gear, standing: brake pedal brakes
    };
    for (const Case& c : cases) {
        // Gear and direction are static and survive from the case before, so both are set afresh;
        // with the direction at 0, the check after the press proves that the press itself changed
        // it.
        AxisButtonsControler::fowardInput = c.forwardGear;
        AxisButtonsControler::numberDirection = 0;
        auto* pedals = t->addComponent<AxisButtonsControler>();
        // The button depends on the gear, since the accelerator means +1 in forward gear but -1 in
        // reverse. For {false, -1} both sides of the comparison are false, so the accelerator is
        // pressed; for {false, +1} they differ, so it is the brake.
        if ((c.pedal > 0) == c.forwardGear) pedals->ButtonDownAccelerator(); else pedals->ButtonDownBrake();
        EXPECT_EQ(AxisButtonsControler::numberDirection, c.pedal);
        frameAt(c.speed);
        EXPECT_FLOAT_EQ(reader->throttleInput, c.throttle) << c.forwardGear << " " << c.pedal << " " << c.speed;
        EXPECT_FLOAT_EQ(reader->brakeInput, c.brake) << c.forwardGear << " " << c.pedal << " " << c.speed;
        // The same values must also arrive at the vehicle, not just sit in the reader.
        EXPECT_FLOAT_EQ(vehicle->inputs().throttle, c.throttle);
        EXPECT_FLOAT_EQ(vehicle->inputs().brake, c.brake);
    }
    // A blocked pedal leaves the state alone.
    AxisButtonsControler::numberDirection = 0;
    DieselControl::canAccelerate = false;
    t->getComponent<AxisButtonsControler>()->ButtonDownAccelerator();
    EXPECT_EQ(AxisButtonsControler::numberDirection, 0);
}

TEST_F(VehicleInput, ArrowsSteerAtTheSensitivityRateAndReturnAtTwoPerSecond) {
    build(true);
    auto* arrows = engine.world().createObject("Arrows")->addComponent<ArrowMovement>();
    // Setup has to run once the arrows exist, because they are created after the truck and the
    // reader must end up holding them.
    reader->Setup();
    ASSERT_EQ(reader->arrow.get(), arrows);
    ControlModeController::controlMode = ControlModeController::JOYSTICK;
    engine.stepFrames(1);
    arrows->ButtonRight();
    engine.stepSeconds(0.5);
    // 35 % sensitivity: 1.05 units per second.
    EXPECT_NEAR(reader->steerInput, 0.525f, 0.03f);
    // At 1.05 per second the total after 1.5 seconds would be 1.575, so exactly 1 shows that
    // steering is capped.
    engine.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(reader->steerInput, 1.0f);
    HUDControllers::sensibilityJoystick = 100.0f;  // the return ignores the sensitivity
    arrows->ButtonUp();
    // Falling from 1 at 2 per second for 0.25 seconds leaves 0.5. The next 0.3 seconds could take
    // off 0.6, so the exact 0 afterwards shows that the return stops at the centre and does not
    // swing to the other side.
    engine.stepSeconds(0.25);
    EXPECT_NEAR(reader->steerInput, 0.5f, 0.03f);
    engine.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(reader->steerInput, 0.0f);
}

TEST_F(VehicleInput, TiltUsesRawAccelerationAtSensitivityZero) {
    build(true);
    ControlModeController::controlMode = ControlModeController::ACCELEROMETER;
    // Emulation is switched off so that the acceleration set on the next line is what the reader
    // gets.
    input().setAccelerometerEmulation({.enabled = false});
    input().setAcceleration({0.7f, 0, 0});
    HUDControllers::sensibilityAccelerometer = 0.0f;
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(reader->steerInput, 0.7f);
    // Sensitivity 50 halves the reading, 0.7 to 0.35. Zero is a special case: it passes the raw
    // value through instead of scaling it down to nothing.
    HUDControllers::sensibilityAccelerometer = 50.0f;
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(reader->steerInput, 0.35f);
}

TEST_F(VehicleInput, DesktopKeysDriveBrakeReverseAndHoldTheHandbrake) {
    build(false);
    ASSERT_TRUE(reader->keyboardOn);
    ASSERT_FALSE(reader->continuousForwardAndReverse);
    input().pressKey(Key::W);
    engine.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(reader->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(reader->forwardInput, 1.0f);
    input().releaseKey(Key::W);
    input().pressKey(Key::S);
    engine.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(reader->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(reader->throttleInput, 0.0f);
    // S is still held from the step before, so Control alone moves the same key from full brake to
    // full reverse throttle.
    input().pressKey(Key::LeftControl);
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(reader->throttleInput, -1.0f) << "Control turns the brake key into reverse";
    EXPECT_FLOAT_EQ(reader->brakeInput, 0.0f);
    // S and Control must be up before the handbrake and steering keys are tried.
    input().releaseAll();
    input().pressKey(Key::B);
    input().pressKey(Key::D);
    engine.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 1.0f);
    EXPECT_GT(reader->steerInput, 0.9f);
    EXPECT_FLOAT_EQ(vehicle->inputs().handbrake, 1.0f);
    input().releaseAll();
    engine.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(reader->handbrakeInput, 0.0f);
}

TEST_F(VehicleInput, GamepadTriggersAndStickDrive) {
    build(false);
    input().setGamepadConnected(0, true);
    input().setGamepadAxis(0, GamepadAxis::RightTrigger, 0.8f);
    input().setGamepadAxis(0, GamepadAxis::LeftX, -0.6f);
    engine.stepFrames(2);
    EXPECT_NEAR(reader->throttleInput, 0.8f, 0.05f);
    EXPECT_LT(reader->steerInput, -0.4f);
    // The right trigger goes back to 0 first, so that only the left one is pulled when the brake
    // is read.
    input().setGamepadAxis(0, GamepadAxis::RightTrigger, 0.0f);
    input().setGamepadAxis(0, GamepadAxis::LeftTrigger, 1.0f);
    engine.stepFrames(2);
    EXPECT_NEAR(reader->brakeInput, 1.0f, 0.05f);
}

// A reset before any waypoint was passed: nearest waypoint, or upright in place; never kinematic.
TEST_F(VehicleInput, ResetWithoutAPassedWaypointLeavesTheTruckDynamic) {
    build(false);
    auto* body = t->getComponent<Rigidbody>();
    // The 30 degree heading is there to be kept: the reset must remove the 90 degree roll but
    // leave the yaw alone.
    t->transform().setRotation(math::fromEuler({0, 30, 90}));  // on its side
    // The request is a flag that the next frame picks up. The body is kinematic right after that
    // frame and must be dynamic again within 0.2 seconds.
    reader->m_doReset = true;
    engine.stepFrames(1);
    EXPECT_TRUE(body->isKinematic());
    engine.stepSeconds(0.2);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(t->transform().up().y, 0.99f);
    EXPECT_NEAR(math::toEuler(t->transform().rotation()).y, 30.0f, 1.0f);

    // With a network but nothing passed: the nearest waypoint; with one passed: that one, past
    // its curve.
    navigation::WaypointListItem a, b, c;
    // Only a is marked as a curve start, and its next index 1 leads to b; the last check depends
    // on that link.
    a.position = {0, 0, 40}; a.rotation = {0, 0, 0}; a.bezier = true; a.next = 1;
    b.position = {0, 0, 60}; b.rotation = {0, 90, 0}; b.next = 2;
    c.position = {0, 0, 300}; c.rotation = {0, 180, 0};
    navigation::PathFinder::path = {a, b, c};
    VXGameManager::offset = {0, 0, 10};
    // The truck stands at z 280, so c is by far the closest. The expected spot is the waypoint
    // minus the offset, 0.2 above it: 300 - 10 = 290.
    t->getComponent<Rigidbody>()->setPositionAndRotation({0, 0.3f, 280}, quat(1, 0, 0, 0));
    engine.stepFrames(1);
    reader->m_doReset = true;
    engine.stepFrames(1);
    EXPECT_NEAR(glm::length(t->transform().position() - vec3(0, 0.2f, 290)), 0.0f, 0.05f) << "nearest: c";
    // Lets the kinematic phase of this reset end before the next one is requested.
    engine.stepSeconds(0.2);
    // Index 0 names a as the last waypoint passed. As a starts a curve, the truck goes to b
    // instead, at 60 - 10 = 50 with b's yaw of 90, although c is still the nearest.
    navigation::PathFinder::lastWaypoint = 0;
    reader->m_doReset = true;
    engine.stepFrames(1);
    EXPECT_NEAR(glm::length(t->transform().position() - vec3(0, 0.2f, 50)), 0.0f, 0.05f) << "a is a curve start: b";
    EXPECT_NEAR(math::toEuler(t->transform().rotation()).y, 90.0f, 0.5f);
    engine.stepSeconds(0.2);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(t->getComponent<TruckReset>()->resets, 3);
    // The offset is static and would otherwise shift positions in later tests.
    VXGameManager::offset = vec3(0.0f);
}

TEST_F(VehicleInput, SteeringWheelWidgetIsRelativeAndReturnsOnRelease) {
    build(true);
    GameObject* knob = engine.world().createObject("Knob");
    // A rest position away from zero shows that release returns the knob to its own place and not
    // to the origin.
    knob->transform().setLocalPosition({10, 20, 0});
    auto* stick = knob->addComponent<Joystick>();
    HUDControllers::sensibilityJoystick = 50.0f;
    // At 50 % sensitivity a drag of 60 moves the knob by 30, and drags add up: two of them give
    // 60, which is 0.6 of the travel of 100.
    stick->dragBy({60, 0}, 500);
    stick->dragBy({60, 0}, 900);
    EXPECT_FLOAT_EQ(stick->newPos.x, 60.0f);
    EXPECT_FLOAT_EQ(stick->newPos.y, 0.0f) << "horizontal only";
    EXPECT_FLOAT_EQ(input().virtualAxis("Horizontal"), 0.6f);
    // Five more drags of 50 would bring the knob to 310 without the limit.
    for (int i = 0; i < 5; ++i) stick->dragBy({100, 0}, 0);
    EXPECT_FLOAT_EQ(stick->newPos.x, 100.0f) << "clamped to the travel";
    stick->release();
    EXPECT_EQ(knob->transform().localPosition(), vec3(10, 20, 0));
    EXPECT_FLOAT_EQ(input().virtualAxis("Horizontal"), 0.0f);
}
