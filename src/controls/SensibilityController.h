#pragma once

#include "platform/core/Component.h"

namespace engine {
class Slider;
}

// The value label of a sensitivity slider: the whole-number percentage ("35 %").
class SensibilityController : public engine::Component {
public:
    float sensibilityValue = 0.0f;
    engine::Ref<engine::Slider> slider;

    void start() override;
    void OnValueChange();
};
