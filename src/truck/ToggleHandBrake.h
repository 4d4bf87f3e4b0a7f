#pragma once

#include "platform/core/Component.h"

// The handbrake on-screen toggle and its hint.
class ToggleHandBrake : public engine::Component {
public:
    bool handBrakeOn = false;
    void ButtonHandBrakeDown();
};
