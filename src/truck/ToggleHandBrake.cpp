#include "truck/ToggleHandBrake.h"

void ToggleHandBrake::ButtonHandBrakeDown() { handBrakeOn = !handBrakeOn; }
