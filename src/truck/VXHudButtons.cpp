#include "truck/VXHudButtons.h"

#include "shared/TruckSoundHooks.h"

void VXHudStartEngine::buttonPressed(bool isPressed) {
    if (truck_sound::playEngineStart) truck_sound::playEngineStart(isPressed);
}

void VXHudHorn::hornPressed(bool isPressed) {
    pressed = isPressed;
    if (truck_sound::playHorn) truck_sound::playHorn(isPressed);
}
