#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/input/Key.h"

class ArrowMovement;
class Joystick;
namespace engine {
class VehicleController;
}

// The vehicle input reader: each frame it combines the pedals, the arrows, the tilt and the keyboard
// or gamepad into the four inputs of the truck's vehicle-physics component. The gameplay controller
// reads its values for fuel use and the lights.
class VehicleStandardInput : public engine::Component {
public:
    engine::Ref<engine::VehicleController> target;
    bool isMobile = false;
    bool continuousForwardAndReverse = true;
    // Keyboard and gamepad axes: "Horizontal" is arrows / A-D / left stick; "Vertical" is
    // arrows / W-S / right trigger (+) and left trigger (-).
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    std::string handbrakeAxis = "Handbrake";
    engine::Key resetVehicleKey = engine::Key::R;
    engine::Ref<Joystick> joystick;
    engine::Ref<ArrowMovement> arrow;
    bool keyboardOn = true;
    bool m_doReset = false;

    float steerInput = 0.0f;
    float forwardInput = 0.0f;
    float reverseInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;

    void awake() override;
    void onEnable() override;
    void Setup();
    void update() override;

private:
    void resetTruck();
};

// The desktop handbrake key and gamepad button (an axis "Handbrake": B and the gamepad's X button),
// defined on the input once.
void defineHandbrakeAxis();
