#pragma once

#include "platform/core/Component.h"

// Chooses between steering by the on-screen arrows (steering wheel mode) and by tilting.
class ControlModeController : public engine::Component {
public:
    static constexpr int ACCELEROMETER = 0;
    static constexpr int JOYSTICK = 1;
    static int controlMode;
    // The steering controls object shown in steering-wheel mode.
    engine::Ref<engine::GameObject> Joystick;

    void OnButtonSteeringWheelClicked();
    void OnButtonAccelerometerClicked();
};
