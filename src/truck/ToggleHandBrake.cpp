/*
 * Flips the handbrake on each button press and updates the shared flag, the blinking hint and the
 * picture to match. The current state comes from the reader's handbrakeInput, or from
 * isOnHandBrake when there is no reader. Presses outside the game are ignored.
 */
#include "truck/ToggleHandBrake.h"

#include "controls/VehicleStandardInput.h"
#include "shared/DrivingFlags.h"
#include "platform/core/Engine.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "truck/DieselControl.h"
#include "truck/HUDHandbrakeBlink.h"

using namespace engine;

void ToggleHandBrake::start() {
    if (!toggleHandBrake.get()) toggleHandBrake = getComponent<Toggle>();
    // Called only to fill the cached reference early; the result is not needed here.
    reader();
    if (HUDHandbrakeBlink* tip = tipHandBrake.get()) tip->disableText();
}

VehicleStandardInput* ToggleHandBrake::reader() {
    // The reader comes with the truck, which is rebuilt in the garage: look it up again when gone.
    if (!vehicleStandardInput.get()) vehicleStandardInput = Engine::current().world().findObjectOfType<VehicleStandardInput>(true);
    return vehicleStandardInput.get();
}

void ToggleHandBrake::ButtonHandBrakeDown() {
    if (!shared::DrivingFlags::inGame) return;
    Toggle* toggle = toggleHandBrake.get();
    if (DieselControl::canAccelerate) {
        if (toggle) toggle->setInteractable(true);
    } else {
        if (toggle) toggle->setInteractable(false);
        isOnHandBrake = true;
    }
    VehicleStandardInput* in = reader();
    const float current = in ? in->handbrakeInput : (isOnHandBrake ? 1.0f : 0.0f);
    HUDHandbrakeBlink* tip = tipHandBrake.get();
    float next;
    // Any non-zero pull counts as applied: 0.4 is released to 0, while exactly 0 goes to 1.
    if (current != 0.0f) {
        if (tip) tip->disableText();
        isOnHandBrake = false;
        if (toggle) toggle->setInteractable(true);
        next = 0.0f;
        if (current == 1.0f && toggle) toggle->setIsOnWithoutNotify(isOnHandBrake);
    } else {
        if (tip) tip->enableText();
        isOnHandBrake = true;
        next = 1.0f;
        // The toggle is set without notifying, so its listeners do not react to a change made
        // here.
        if (toggle) toggle->setIsOnWithoutNotify(isOnHandBrake);
    }
    if (in) in->handbrakeInput = next;
    if (GameObject* img = imageToggle.get()) img->setActive(!isOnHandBrake);
}
