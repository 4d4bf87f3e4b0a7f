#pragma once

#include "platform/core/Component.h"

// The steering arrow buttons of the steering-wheel control mode.
class ArrowMovement : public engine::Component {
public:
    int steerDirection = 0;  // -1 left, +1 right, 0 none

    void ButtonLeft() { steerDirection = -1; }
    void ButtonRight() { steerDirection = 1; }
    void ButtonUp() { steerDirection = 0; }
    void start() override { steerDirection = 0; }
};
