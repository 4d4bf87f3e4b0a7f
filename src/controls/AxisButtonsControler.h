#pragma once

#include "platform/core/Component.h"

// The on-screen pedals: pedal state and gear direction shared with the input reader, and the
// handbrake button object.
class AxisButtonsControler : public engine::Component {
public:
    static int numberDirection;   // +1 forward pedal, -1 backward pedal, 0 released
    static bool fowardInput;      // gearbox in forward (true) or reverse (false)
    engine::Ref<engine::GameObject> HandBrake;

    void ButtonDownAccelerator();
    void ButtonDownBrake();
    void ButtonUp();
};
