/*
 * Links a UI toggle to the lights of the player's truck and blinks the button's own icon beside
 * them. The Change methods read the toggle's state, pass it to the lights controller and, for
 * indicators and hazards, start or stop an icon sequence. Each step of that sequence flips isOn,
 * then shows the checkmark and plays the tick for the new phase. The key handler only flips the
 * toggle and calls no Change method itself.
 */
#include "truck/ToggleLights.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "shared/DrivingFlags.h"
#include "shared/TruckSoundHooks.h"
#include "toolkit/VXTools.h"
#include "truck/Repeat.h"
#include "truck/VehicleLightsController.h"

using namespace engine;

void ToggleLights::start() {
    if (!thisToggle.get()) thisToggle = getComponent<Toggle>();
    lights();
}

// The player's truck, never a traffic car's lights.
VehicleLightsController* ToggleLights::lights() {
    // The search repeats on each call until a truck is found, so one created after start is still
    // picked up.
    if (!vehicleLightsController.get()) {
        for (VehicleLightsController* l : world().findObjectsOfType<VehicleLightsController>())
            if (!l->isTrafficCar) {
                vehicleLightsController = l;
                break;
            }
    }
    return vehicleLightsController.get();
}

bool ToggleLights::state() const {
    const Toggle* t = thisToggle.get();
    return t && t->isOn();
}

void ToggleLights::update() {
    if (key == Key::None || VXTools::isMobilePlatform() || !shared::DrivingFlags::inGame) return;
    // A time scale of zero means the game is paused, and the key is ignored.
    if (time().timeScale == 0.0f) return;
    InputSystem* inputs = InputSystem::current();
    if (!inputs || !inputs->input().wentDown(key)) return;
    if (Toggle* t = thisToggle.get()) t->setIsOn(!t->isOn());
}

void ToggleLights::ChangeLight() {
    VehicleLightsController* l = lights();
    if (!l) return;
    l->ChangeFrontLights(state());
    // Without this the controller's next check of the sky could undo the driver's choice within a
    // second.
    l->StopAutomaticLights();
}

void ToggleLights::blinkIcon(float period, float pitch) {
    if (state()) {
        // The blink_ check keeps a second "on" call from adding another sequence, which would flip
        // the icon twice per period.
        if (!blink_) blink_ = startSequence(truck::repeatEvery(time(), 0.0f, period, [this, pitch] { iconStep(pitch); }));
        return;
    }
    if (blink_) stopSequence(blink_);
    // Zero marks the icon as idle, which lets the next "on" start a new sequence.
    blink_ = 0;
    isOn = false;
    if (GameObject* c = checkmarkLight.get()) c->setActive(false);
}

void ToggleLights::ChangeRightLight() {
    if (VehicleLightsController* l = lights()) l->ChangeRightLight(state());
    blinkIcon(VehicleLightsController::kIndicatorPeriod, kRightPitch);
}

void ToggleLights::ChangeLeftLight() {
    if (VehicleLightsController* l = lights()) l->ChangeLeftLight(state());
    blinkIcon(VehicleLightsController::kIndicatorPeriod, kLeftPitch);
}

void ToggleLights::ChangeEmergencyLights() {
    if (VehicleLightsController* l = lights()) l->ChangeEmergencyLights(state());
    blinkIcon(VehicleLightsController::kHazardPeriod, kHazardPitch);
}

void ToggleLights::iconStep(float pitch) {
    isOn = !isOn;
    if (GameObject* c = checkmarkLight.get()) c->setActive(isOn);
    playSound(pitch);
}

void ToggleLights::BlinkRightLights() { iconStep(kRightPitch); }
void ToggleLights::BlinkLeftLights() { iconStep(kLeftPitch); }
void ToggleLights::BlinkEmergencyLights() { iconStep(kHazardPitch); }

void ToggleLights::playSound(float pitch) {
    // iconStep has already flipped isOn, so the tick matches the phase now showing; an unset hook
    // is silent.
    const auto& tick = isOn ? shared::truck_sound::playBlinkOn : shared::truck_sound::playBlinkOff;
    if (tick) tick(pitch);
}
