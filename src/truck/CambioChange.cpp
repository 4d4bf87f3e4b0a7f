/*
 * Flips the gear direction, copies it to the shared pedal flag and swaps the two pictures to
 * match.
 */
#include "truck/CambioChange.h"

#include "controls/AxisButtonsControler.h"

void CambioChange::ChangeCambioMode() {
    cambioMode = !cambioMode;
    AxisButtonsControler::fowardInput = cambioMode;
    showPicture();
}

void CambioChange::showPicture() {
    if (engine::GameObject* f = images[0].get()) f->setActive(cambioMode);
    if (engine::GameObject* r = images[1].get()) r->setActive(!cambioMode);
}
