#include "controls/ControlModeController.h"

#include "platform/core/Engine.h"

int ControlModeController::controlMode = ControlModeController::JOYSTICK;

void ControlModeController::OnButtonSteeringWheelClicked() {
    controlMode = JOYSTICK;
    engine::prefs().setInt("CONTROL_MODE", 1);
    if (engine::GameObject* j = Joystick.get()) j->setActive(true);
}

void ControlModeController::OnButtonAccelerometerClicked() {
    controlMode = ACCELEROMETER;
    engine::prefs().setInt("CONTROL_MODE", 0);
    if (engine::GameObject* j = Joystick.get()) j->setActive(false);
}
