/*
 * Polls the truck's handbrake input each frame and swaps two plates to match it.
 */
#include "gameplay/HandbrakeButtonLook.h"

#include "controls/VehicleStandardInput.h"
#include "platform/core/Engine.h"

using namespace engine;

void HandbrakeButtonLook::update() {
    // The reader comes with the truck, which the garage rebuilds.
    if (!reader_.get()) reader_ = Engine::current().world().findObjectOfType<VehicleStandardInput>(true);
    const VehicleStandardInput* in = reader_.get();
    applied_ = in && in->handbrakeInput > 0.5f;
    // Tested against the current state so that setActive runs on a change alone; an input of
    // exactly 0.5 counts as released.
    if (GameObject* r = released.get(); r && r->activeSelf() == applied_) r->setActive(!applied_);
    if (GameObject* a = applied.get(); a && a->activeSelf() != applied_) a->setActive(applied_);
}
