/*
 * Forwards button presses and releases to sound hooks, skipping unset ones; the horn also
 * remembers its state.
 */
#include "truck/VXHudButtons.h"

#include "shared/TruckSoundHooks.h"

void VXHudStartEngine::buttonPressed(bool isPressed) {
    if (shared::truck_sound::playEngineStart) shared::truck_sound::playEngineStart(isPressed);
}

void VXHudHorn::hornPressed(bool isPressed) {
    pressed = isPressed;
    if (shared::truck_sound::playHorn) shared::truck_sound::playHorn(isPressed);
}
