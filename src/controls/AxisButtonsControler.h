#pragma once

#include "platform/core/Component.h"

// The on-screen driving buttons: pedal state, gear direction and the handbrake button.
class AxisButtonsControler : public engine::Component {
public:
    static int numberDirection;
    static bool fowardInput;
};
