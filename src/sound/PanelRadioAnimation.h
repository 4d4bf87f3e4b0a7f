#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class RectTransform;
}

// Slides the radio panel in and out: each click runs one slide, which always runs to its end.
class PanelRadioAnimation : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Panel;
    engine::vec2 startPos{0.0f};
    engine::vec2 EndPos{0.0f};
    float ToMove = 860.0f;
    float speed = 3.0f;
    bool State = true;
    bool Action = false;
    float x = 0.0f;

    void Clicked() { Action = true; }

    void start() override;
    void update() override;
};
