#include "truck/TrailerLightsController.h"

#include "truck/LightLamp.h"

using namespace engine;

void TrailerLightsController::start() {
    GameObject* right = lamps::find(gameObject(), lamps::kBlinkRight);
    if (!right) return;
    found_ = true;
    lightModelRight = right;
    lightModelLeft = lamps::find(gameObject(), lamps::kBlinkLeft);
    lightModelBrake = lamps::find(gameObject(), lamps::kBrake);
    lightModelRear = lamps::find(gameObject(), lamps::kRear);
    ChangeRightLight(false);
    ChangeLeftLight(false);
    ChangeBrakeLight(false);
    ChangeAllLights(false);
    ChangeRearLights(false);
}

void TrailerLightsController::ChangeRightLight(bool value) {
    if (found_) lamps::set(lightModelRight, value);
}

void TrailerLightsController::ChangeLeftLight(bool value) {
    if (found_) lamps::set(lightModelLeft, value);
}

void TrailerLightsController::ChangeBrakeLight(bool value) {
    if (found_) lamps::set(lightModelBrake, value);
}

void TrailerLightsController::ChangeRearLights(bool value) {
    if (found_) lamps::set(lightModelRear, value);
}

void TrailerLightsController::ChangeAllLights(bool value) {
    if (!found_ || !lightModelLeft.get()) return;
    lamps::set(lightModelRight, value);
    lamps::set(lightModelLeft, value);
}
