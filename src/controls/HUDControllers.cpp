/*
 * Copies the two sensitivity sliders into static values that the steering code reads. Moving or
 * resetting a slider leaves those values alone until Done is pressed or start() runs.
 */
#include "controls/HUDControllers.h"

#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"

using namespace engine;

float HUDControllers::sensibilityJoystick = 35.0f;
float HUDControllers::sensibilityAccelerometer = 0.0f;

void HUDControllers::start() {
    if (Slider* s = sliderJoystick.get()) sensibilityJoystick = s->value();
    if (Slider* s = sliderAccelerometer.get()) sensibilityAccelerometer = s->value();
}

void HUDControllers::OnButtonDone() {
    if (Slider* s = sliderJoystick.get()) sensibilityJoystick = s->value();
    if (Slider* s = sliderAccelerometer.get()) sensibilityAccelerometer = s->value();
    Prefs& prefs = Engine::current().prefs();
    // Stored at three times the percentage: 35 is saved as 105.
    prefs.setFloat("Joystick", sensibilityJoystick * 300.0f / 100.0f);
    prefs.save();
}

void HUDControllers::OnButtonReset() {
    if (Slider* s = sliderJoystick.get()) s->setValue(35.0f);
    if (Slider* s = sliderAccelerometer.get()) s->setValue(10.0f);
}
