#include "truck/DieselControl.h"

bool DieselControl::canAccelerate = true;
bool DieselControl::canLostDiesel = false;

void DieselControl::DieselController() {
    fuel = 1.0f;
    canAccelerate = true;
}

void DieselControl::StartFillTank() { fuel = 1.0f; }
