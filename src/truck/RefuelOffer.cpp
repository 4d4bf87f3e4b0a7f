/*
 * Publishes the refuel event first, then blocks the pedals and applies the handbrake only if
 * canAccelerate is still set.
 */
#include "truck/RefuelOffer.h"

#include "controls/VehicleStandardInput.h"
#include "shared/DrivingFlags.h"
#include "platform/core/Engine.h"
#include "shared/TruckEvents.h"
#include "truck/DieselControl.h"
#include "truck/ToggleHandBrake.h"

using namespace engine;

void showRefuelOffer() {
    World& w = Engine::current().world();
    Engine::current().notifications().publish(RefuelOfferedEvent{});
    if (!DieselControl::canAccelerate) return;
    // Cleared before the button is pressed below, because ButtonHandBrakeDown reads this flag and
    // locks the toggle when it is false.
    DieselControl::canAccelerate = false;
    ToggleHandBrake* toggle = w.findObjectOfType<ToggleHandBrake>(true);
    auto* reader = w.findObjectOfType<VehicleStandardInput>(true);
    // The toggle flips: a partly pulled handbrake (keyboard) must end up applied, not released.
    if (reader) reader->handbrakeInput = 0.0f;
    if (toggle && shared::DrivingFlags::inGame) {
        toggle->ButtonHandBrakeDown();
    } else if (reader) {
        // With no toggle, or outside the game where ButtonHandBrakeDown returns at once, the brake
        // is written directly.
        reader->handbrakeInput = 1.0f;
        ToggleHandBrake::isOnHandBrake = true;
    }
}
