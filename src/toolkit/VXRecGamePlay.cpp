/*
 * Hides the recording canvas and both stop buttons at start, skipping unset references, and sums
 * frame time in count.
 */
#include "toolkit/VXRecGamePlay.h"

#include "platform/core/Time.h"

void VXRecGamePlay::start() {
    for (auto* ref : {&recGamePlayCanvas, &stopButtonFaceCam, &stopButtonScreenOnly}) {
        if (engine::GameObject* o = ref->get()) o->setActive(false);
    }
}

void VXRecGamePlay::update() { count += time().deltaTime; }
