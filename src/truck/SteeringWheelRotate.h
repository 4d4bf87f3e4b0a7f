#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Joystick;

// The HUD's steering-wheel picture follows the on-screen wheel knob: full travel is 75 degrees.
class SteeringWheelRotate : public engine::Component {
public:
    engine::Ref<Joystick> joystick;
    engine::vec3 newPos{0.0f};
    float speed = 10.0f;

    void start() override;
    void update() override;
};
