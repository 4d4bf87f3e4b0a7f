#pragma once

#include "platform/core/Component.h"

namespace engine {
class CanvasGroup;
}

// Fades the key-hint bar out after a minute of driving: by then the keys are known, and the bar
// only covers the road. Until then it stays fully readable; the garage and pauses do not count.
class KeyHintsFade : public engine::Component {
public:
    float readableSeconds = 60.0f;
    float fadeSeconds = 2.0f;

    float drivenSeconds() const { return driven_; }

    void start() override;
    void update() override;

private:
    engine::Ref<engine::CanvasGroup> group_;
    float driven_ = 0.0f;
};
