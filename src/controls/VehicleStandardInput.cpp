/*
 * Each update gathers the pedal values, turns them into throttle and brake by speed and gear,
 * works out the steering and hands four inputs to the vehicle. Desktop reads the input axes,
 * mobile the pedal, arrow and tilt state; Setup() decides which. Resets are requested through
 * m_doReset, by key or by the off-road event, and carried out after the inputs are sent. Without a
 * target, update() does nothing and a request stays waiting.
 */
#include "controls/VehicleStandardInput.h"

#include <algorithm>

#include "controls/ArrowMovement.h"
#include "controls/AxisButtonsControler.h"
#include "controls/ControlModeController.h"
#include "controls/HUDControllers.h"
#include "controls/Joystick.h"
#include "controls/TruckReset.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "shared/DrivingFlags.h"
#include "shared/TruckEvents.h"
#include "toolkit/VXTools.h"
#include "world/VXScenarioConstructor.h"

using namespace engine;

// Does nothing when the axis already exists, so every reader can call it from its own Setup().
void defineHandbrakeAxis() {
    InputSystem* sys = InputSystem::current();
    if (!sys || sys->input().findAxis("Handbrake").valid()) return;
    AxisDefinition handbrake;
    handbrake.name = "Handbrake";
    handbrake.positive = {Key::B, Key::GamepadX};
    handbrake.sensitivity = 1000.0f;
    handbrake.gravity = 1000.0f;
    sys->input().defineAxis(handbrake);
}

void VehicleStandardInput::awake() {
    // The road check on this truck asks for the reset; the next update carries it out.
    Engine::current().notifications().subscribe<TruckOffRoadEvent>(
        [this](const TruckOffRoadEvent& e) {
            // Events about other trucks arrive here too and are ignored.
            if (e.truck == &gameObject()) m_doReset = true;
        },
        this);
}

void VehicleStandardInput::onEnable() {
    // A target assigned beforehand is kept.
    if (!target.get()) target = getComponent<VehicleController>();
    Setup();
}

void VehicleStandardInput::Setup() {
    isMobile = VXTools::isMobilePlatform();
    keyboardOn = !isMobile;
    World& w = Engine::current().world();
    joystick = w.findObjectOfType<Joystick>(true);
    arrow = w.findObjectOfType<ArrowMovement>(true);
    defineHandbrakeAxis();
}

namespace {

// Lands exactly on the target once it is within one step, so the steering does not swing around
// it.
float moveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

void VehicleStandardInput::update() {
    VehicleController* vehicle = target.get();
    if (!vehicle) return;
    InputSystem* sys = InputSystem::current();
    const float dt = time().deltaTime;

    if (sys && sys->input().wentDown(resetVehicleKey)) m_doReset = true;

    if (keyboardOn && sys) {
        Input& in = sys->input();
        steerInput = std::clamp(in.axis(steerAxis), -1.0f, 1.0f);
        const float t = in.axis(throttleAndBrakeAxis);
        forwardInput = std::clamp(t, 0.0f, 1.0f);
        reverseInput = std::clamp(-t, 0.0f, 1.0f);
        // While the flag is set, the handbrake value stays as last written instead of being
        // overwritten by the axis.
        if (!shared::DrivingFlags::isOnHandBrake) handbrakeInput = std::clamp(in.axis(handbrakeAxis), 0.0f, 1.0f);
    }
    if (isMobile) {
        const float n = static_cast<float>(AxisButtonsControler::numberDirection);
        // Splits the signed direction into two pedals: 1 gives forward 1 and reverse 0, -1 the
        // opposite.
        forwardInput = std::clamp(n, 0.0f, 1.0f);
        reverseInput = std::clamp(-n, 0.0f, 1.0f);
    }

    throttleInput = 0.0f;
    brakeInput = 0.0f;
    // Here the pedals map straight to throttle and brake; with Control held, the reverse pedal
    // becomes negative throttle and the forward pedal is ignored.
    if (!continuousForwardAndReverse) {
        const bool control = sys && (sys->input().isHeld(Key::LeftControl) || sys->input().isHeld(Key::RightControl));
        if (!control) {
            throttleInput = forwardInput;
            brakeInput = reverseInput;
        } else {
            throttleInput = -reverseInput;
        }
    } else {
        const float v = vehicle->speed();
        const bool reverseGear = !AxisButtonsControler::fowardInput;
        // Rolling forward, the reverse pedal brakes in either gear. At speed 5 a full press gives
        // brake 1; once the speed has dropped to 0.1 with the gearbox in reverse, the same press
        // gives throttle -1 and the truck backs up.
        if (v > 0.1f) {
            throttleInput = forwardInput;
            brakeInput = reverseInput;
        } else if (reverseInput > 0.1f && reverseGear) {
            throttleInput = -reverseInput;
        } else if (forwardInput <= 0.1f) {
            // standing, nothing pressed
        } else if (v < 0.1f && reverseGear) {
            // In reverse gear the forward pedal is the brake when the truck stands or rolls back,
            // so it does not drive against the gear.
            brakeInput = forwardInput;
        } else {
            throttleInput = forwardInput;
        }
    }

    if (isMobile) {
        if (ControlModeController::controlMode == ControlModeController::JOYSTICK) {
            const int d = arrow.get() ? arrow.get()->steerDirection : 0;
            // Steering continues from the last frame's value. Released arrows centre it at 2 per
            // second, half a second from full lock; a held arrow at sensitivity 35 moves it at
            // 0.35 * 3 = 1.05 per second.
            if (d == 0) steerInput = moveTowards(steerInput, 0.0f, 2.0f * dt);
            else steerInput = moveTowards(steerInput, static_cast<float>(d), dt * (HUDControllers::sensibilityJoystick / 100.0f) * 3.0f);
        } else if (ControlModeController::controlMode == ControlModeController::ACCELEROMETER && sys) {
            const float a = sys->input().acceleration().x;
            // At sensitivity 0 the raw tilt is used; at 10, a tilt of 0.5 steers 0.05.
            steerInput = HUDControllers::sensibilityAccelerometer > 0.0f ? a * HUDControllers::sensibilityAccelerometer / 100.0f : a;
        }
    }

    vehicle->setInputs({steerInput, throttleInput, brakeInput, handbrakeInput});

    if (m_doReset) {
        // Cleared first, so that a request made during the reset is kept for the next update.
        m_doReset = false;
        resetTruck();
    }
}

void VehicleStandardInput::resetTruck() {
    TruckReset* reset = getComponent<TruckReset>();
    // Added on first use and found again afterwards, so its reset count carries on.
    if (!reset) reset = gameObject().addComponent<TruckReset>();
    reset->ResetVehicle();
    if (auto* scenario = Engine::current().world().findObjectOfType<VXScenarioConstructor>()) scenario->forceUpdateIJ();
}
