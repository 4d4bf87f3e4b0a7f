/*
 * Looks up the trailer's lamp objects once in start and switches them on request. Every Change
 * method tests found_, which is set only when the right indicator exists, so calls made before
 * start or on a trailer without that lamp do nothing.
 */
#include "truck/TrailerLightsController.h"

#include "truck/LightLamp.h"

using namespace engine;

void TrailerLightsController::start() {
    GameObject* right = truck::lamps::find(gameObject(), truck::lamps::kBlinkRight);
    if (!right) return;
    found_ = true;
    lightModelRight = right;
    lightModelLeft = truck::lamps::find(gameObject(), truck::lamps::kBlinkLeft);
    lightModelBrake = truck::lamps::find(gameObject(), truck::lamps::kBrake);
    lightModelRear = truck::lamps::find(gameObject(), truck::lamps::kRear);
    // found_ has to be true by now, or these calls would return without switching the lamps off.
    ChangeRightLight(false);
    ChangeLeftLight(false);
    ChangeBrakeLight(false);
    ChangeAllLights(false);
    ChangeRearLights(false);
}

void TrailerLightsController::ChangeRightLight(bool value) {
    if (found_) truck::lamps::set(lightModelRight, value);
}

void TrailerLightsController::ChangeLeftLight(bool value) {
    if (found_) truck::lamps::set(lightModelLeft, value);
}

void TrailerLightsController::ChangeBrakeLight(bool value) {
    if (found_) truck::lamps::set(lightModelBrake, value);
}

void TrailerLightsController::ChangeRearLights(bool value) {
    if (found_) truck::lamps::set(lightModelRear, value);
}

void TrailerLightsController::ChangeAllLights(bool value) {
    // With no left indicator this leaves the right one alone too.
    if (!found_ || !lightModelLeft.get()) return;
    truck::lamps::set(lightModelRight, value);
    truck::lamps::set(lightModelLeft, value);
}
