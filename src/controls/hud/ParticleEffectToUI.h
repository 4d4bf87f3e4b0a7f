#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class UIImage;
}

// A pulsing, turning picture: it grows, fades out past two thirds of its bound, and starts again.
class ParticleEffectToUI : public engine::Component {
public:
    float scale = 0.5f;
    float ScaleMult = 1.0f;
    float rot = 0.0f;  // degrees about the screen axis
    float RotMult = 1.0f;
    engine::vec2 MinMax{0.0f};  // x: restart scale, y: scale bound
    bool DoColor = false;       // fading
    engine::Ref<engine::UIImage> img;
    float alpha = 1.0f;
    float alphaMult = 1.0f;
    float startDelay = 0.0f;
    bool Go = false;

    void start() override;
    void update() override;

private:
    void begin() { Go = true; }
};
