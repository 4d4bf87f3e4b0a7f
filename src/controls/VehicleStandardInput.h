#pragma once

#include "platform/core/Component.h"

namespace engine {
class VehicleController;
}

// The vehicle input reader: each frame it combines pedals, arrows, tilt and keyboard into the four
// inputs of the truck's vehicle-physics component. Its values are read by the gameplay controller.
class VehicleStandardInput : public engine::Component {
public:
    engine::Ref<engine::VehicleController> target;
    bool isMobile = false;
    bool continuousForwardAndReverse = true;
    bool keyboardOn = true;
    bool m_doReset = false;

    float steerInput = 0.0f;
    float forwardInput = 0.0f;
    float reverseInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;

    void onEnable() override;
    void Setup();
    void update() override;
};
