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
    // Marks on the settings screen's two mode buttons; the current mode's is shown.
    engine::Ref<engine::GameObject> steeringWheelSelected, accelerometerSelected;

    void OnButtonSteeringWheelClicked();
    void OnButtonAccelerometerClicked();
    // Every scene load starts in steering-wheel mode. The settings panel is built hidden, so the
    // gameplay controller asks for this before its own choice; it runs once per component.
    void applyStartingMode();

    void awake() override { applyStartingMode(); }

private:
    void markSelected();
    bool started_ = false;
};
