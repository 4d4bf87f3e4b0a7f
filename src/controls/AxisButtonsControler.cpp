/*
 * Turns pedal presses into one signed direction that depends on the gear; a press is ignored while
 * canAccelerate is false, but a release is accepted regardless.
 */
#include "controls/AxisButtonsControler.h"

#include "shared/DrivingFlags.h"

int AxisButtonsControler::numberDirection = 0;
bool AxisButtonsControler::fowardInput = true;

void AxisButtonsControler::ButtonDownAccelerator() {
    if (!shared::DrivingFlags::canAccelerate) return;
    numberDirection = fowardInput ? 1 : -1;
}

void AxisButtonsControler::ButtonDownBrake() {
    if (!shared::DrivingFlags::canAccelerate) return;
    numberDirection = fowardInput ? -1 : 1;
}

void AxisButtonsControler::ButtonUp() { numberDirection = 0; }
