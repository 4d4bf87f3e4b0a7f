/*
 * Switches a vehicle's lamps and repeats brake, reversing and indicator changes on the trailer if
 * there is one. start finds the lamps, puts them in a known state and begins a check of the sky
 * once a second that drives the headlights until StopAutomaticLights ends it. Indicators and
 * hazards each run as a repeating sequence whose steps flip the shared isOn phase. A sequence id
 * of zero means "not running", and both the start guards and the blinking queries depend on that.
 */
#include "truck/VehicleLightsController.h"

#include "platform/core/Engine.h"
#include "platform/sky/Sky.h"
#include "shared/Hash.h"
#include "truck/LightLamp.h"
#include "truck/Repeat.h"
#include "truck/TrailerLightsController.h"

using namespace engine;

void VehicleLightsController::start() {
    if (!isTrafficCar) trailerLightsController = getComponentInChildren<TrailerLightsController>(true);
    GameObject& o = gameObject();
    lightModelFront = truck::lamps::find(o, truck::lamps::kFront);
    lightModelRear = truck::lamps::find(o, truck::lamps::kRear);
    lightModelBrake = truck::lamps::find(o, truck::lamps::kBrake);
    lightModelRight = truck::lamps::find(o, truck::lamps::kBlinkRight);
    lightModelLeft = truck::lamps::find(o, truck::lamps::kBlinkLeft);
    lightModelAll = truck::lamps::find(o, truck::lamps::kExtra);
    truck::lamps::set(lightModelFront, false);
    truck::lamps::set(lightModelAll, true);
    truck::lamps::set(lightModelRight, false);
    truck::lamps::set(lightModelLeft, false);
    truck::lamps::set(lightModelBrake, false);
    truck::lamps::set(lightModelRear, false);
    // Drawn from the seeded generator so replays hold; vehicles made together switch apart. Pooled
    // traffic cars take theirs from their own name instead, so a car more or less in the pool leaves
    // the draws of the traffic itself alone.
    float delay = 0.0f;
    if (isTrafficCar) {
        // The hash modulo 1000 is scaled to a delay from 0 to 2.997 s; a remainder of 250, for
        // example, gives 0.75 s. The same name gives the same delay each time.
        const std::uint32_t h = shared::hashText(gameObject().name());
        delay = 3.0f * static_cast<float>(h % 1000u) / 1000.0f;
    } else {
        delay = Engine::current().random().range(0.0f, 3.0f);
    }
    automatic_ = startSequence(truck::repeatEvery(time(), delay, 1.0f, [this] { UpdateLightsState(); }));
}

// Clearing the id through the reference keeps the stored id and the running state in step, and
// makes a second stop harmless.
void VehicleLightsController::stop(SequenceId& id) {
    if (id) stopSequence(id);
    id = 0;
}

void VehicleLightsController::StopAutomaticLights() { stop(automatic_); }

void VehicleLightsController::UpdateLightsState() {
    Sky* sky = sky_.get();
    // The cached sky is looked up again once it is gone, about to be destroyed or inactive, so a
    // replaced sky is picked up at the next check.
    if (!sky || sky->isDestroyPending() || !sky->gameObject().activeInHierarchy()) sky_ = sky = Sky::current();
    if (!sky) return;
    // When the sky reports neither night nor day, the headlights keep their last state.
    if (sky->isNight()) ChangeFrontLights(true);
    else if (sky->isDay()) ChangeFrontLights(false);
}

void VehicleLightsController::ChangeFrontLights(bool value) { truck::lamps::set(lightModelFront, value); }
void VehicleLightsController::ChangeLightAll(bool value) { truck::lamps::set(lightModelAll, value); }

void VehicleLightsController::ChangeBrakeLights(bool value) {
    truck::lamps::set(lightModelBrake, value);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeBrakeLight(value);
}

void VehicleLightsController::ChangeRearLights(bool value) {
    truck::lamps::set(lightModelRear, value);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeRearLights(value);
}

void VehicleLightsController::ChangeRightLight(bool value) {
    if (value) {
        // A repeated "on" must not start a second sequence: its id would overwrite the first,
        // which could then no longer be stopped.
        if (!right_) right_ = startSequence(truck::repeatEvery(time(), 0.0f, kIndicatorPeriod, [this] { BlinkRightLights(); }));
        return;
    }
    stop(right_);
    // Resetting the phase makes the next run begin the same way, whichever step this one ended on.
    isOn = false;
    truck::lamps::set(lightModelRight, false);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeRightLight(false);
}

void VehicleLightsController::ChangeLeftLight(bool value) {
    if (value) {
        if (!left_) left_ = startSequence(truck::repeatEvery(time(), 0.0f, kIndicatorPeriod, [this] { BlinkLeftLights(); }));
        return;
    }
    stop(left_);
    isOn = false;
    truck::lamps::set(lightModelLeft, false);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeLeftLight(false);
}

void VehicleLightsController::ChangeEmergencyLights(bool value) {
    if (value) {
        if (!hazard_) hazard_ = startSequence(truck::repeatEvery(time(), 0.0f, kHazardPeriod, [this] { BlinkEmergencyLights(); }));
        return;
    }
    stop(hazard_);
    isOn = false;
    // Both lamps go dark here, as the sequence may have stopped in its lit phase. An indicator
    // sequence that is still running is not stopped and sets its own lamp again at its next step.
    truck::lamps::set(lightModelRight, false);
    truck::lamps::set(lightModelLeft, false);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeAllLights(false);
}

// The truck's lamp shows the old phase and the trailer's the new one: the two blink in turn.
void VehicleLightsController::BlinkRightLights() {
    // From isOn = false the first step leaves the truck's lamp dark and lights the trailer's; the
    // next, 0.5 s later, does the reverse. The truck's own lamp therefore first lights on the
    // second step.
    const bool was = isOn;
    isOn = !was;
    truck::lamps::set(lightModelRight, was);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeRightLight(isOn);
}

void VehicleLightsController::BlinkLeftLights() {
    const bool was = isOn;
    isOn = !was;
    truck::lamps::set(lightModelLeft, was);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeLeftLight(isOn);
}

// Hazards light truck and trailer together.
void VehicleLightsController::BlinkEmergencyLights() {
    const bool was = isOn;
    isOn = !was;
    // !was equals the new isOn, so truck and trailer get the same value, unlike in the indicator
    // steps.
    truck::lamps::set(lightModelRight, !was);
    truck::lamps::set(lightModelLeft, !was);
    if (TrailerLightsController* t = trailerLightsController.get()) t->ChangeAllLights(isOn);
}

// Reads the lamp rather than a separate flag, so it is right whether the switch or the sky check
// set it.
bool VehicleLightsController::headOn() const { return truck::lamps::isOn(lightModelFront); }
bool VehicleLightsController::brakeOn() const { return truck::lamps::isOn(lightModelBrake); }
bool VehicleLightsController::reverseOn() const { return truck::lamps::isOn(lightModelRear); }
