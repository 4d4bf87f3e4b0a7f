#include "controls/AxisButtonsControler.h"

#include "truck/DieselControl.h"

int AxisButtonsControler::numberDirection = 0;
bool AxisButtonsControler::fowardInput = true;

void AxisButtonsControler::ButtonDownAccelerator() {
    if (!DieselControl::canAccelerate) return;
    numberDirection = fowardInput ? 1 : -1;
}

void AxisButtonsControler::ButtonDownBrake() {
    if (!DieselControl::canAccelerate) return;
    numberDirection = fowardInput ? -1 : 1;
}

void AxisButtonsControler::ButtonUp() { numberDirection = 0; }
