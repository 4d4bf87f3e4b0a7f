#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class RawImage;
}

// A menu button's moving highlight: a tinted picture sweeping across the button every 4 s.
class ButtonEffect : public engine::Component {
public:
    bool canChangeColor = false;
    float valueUVX = 0.0f;
    float speed = 0.5f;
    engine::Ref<engine::RawImage> rawImage;
    bool yellow = false;
    bool green = false;
    bool blue = false;

    void start() override;
    void update() override;
    void Setup();
    void Selected(const std::string& bundle);
    void ChangeColor();
};
