/*
 * Switches between the two steering modes: a choice sets the shared mode, stores it as a
 * preference and shows or hides the steering controls. The marks are derived from the mode, so
 * they are refreshed after it has changed.
 */
#include "controls/ControlModeController.h"

#include "platform/core/Engine.h"

int ControlModeController::controlMode = ControlModeController::JOYSTICK;

void ControlModeController::OnButtonSteeringWheelClicked() {
    controlMode = JOYSTICK;
    engine::prefs().setInt("CONTROL_MODE", 1);
    if (engine::GameObject* j = Joystick.get()) j->setActive(true);
    markSelected();
}

void ControlModeController::OnButtonAccelerometerClicked() {
    controlMode = ACCELEROMETER;
    engine::prefs().setInt("CONTROL_MODE", 0);
    if (engine::GameObject* j = Joystick.get()) j->setActive(false);
    markSelected();
}

void ControlModeController::applyStartingMode() {
    // Both awake() and an outside caller can get here; the flag keeps the later call from undoing
    // a choice made in between.
    if (started_) return;
    started_ = true;
    OnButtonSteeringWheelClicked();
}

void ControlModeController::markSelected() {
    if (engine::GameObject* m = steeringWheelSelected.get()) m->setActive(controlMode == JOYSTICK);
    if (engine::GameObject* m = accelerometerSelected.get()) m->setActive(controlMode == ACCELEROMETER);
}
