#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

class VXSoundManager;

// The needle tachometer: shows the sound manager's engine speed 20 times a second.
class TachometerController : public engine::Component {
public:
    float maxDisplayedRMP = 2800.0f;
    float needleOffset = 255.0f;  // degrees at 0 rpm, less 1000 / maxDisplayedRMP
    engine::Ref<engine::Text> textRMP;
    engine::Ref<engine::UIImage> imageNeedle;
    engine::Ref<VXSoundManager> target;
    float currentRMP = 0.0f;

    void onEnable() override;
    void onDisable() override;
    void DoUpdate();
};
