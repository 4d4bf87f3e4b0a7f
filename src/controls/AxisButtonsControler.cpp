#include "controls/AxisButtonsControler.h"

int AxisButtonsControler::numberDirection = 0;
bool AxisButtonsControler::fowardInput = true;
