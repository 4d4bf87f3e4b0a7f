#pragma once

#include "platform/core/Component.h"

namespace engine {
class Slider;
}

// The settings panel's two steering sensitivity sliders; the shared values change only on Done.
class HUDControllers : public engine::Component {
public:
    static float sensibilityJoystick;       // percent, steering-wheel mode
    static float sensibilityAccelerometer;  // percent, tilt mode (0 until first read)

    engine::Ref<engine::Slider> sliderJoystick;
    engine::Ref<engine::Slider> sliderAccelerometer;

    void start() override;
    void OnButtonDone();
    void OnButtonReset();
};
