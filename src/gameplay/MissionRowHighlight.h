#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class UIImage;
}  // namespace engine

// Colours a mission row while its description panel is open: the open one is the mission PLAY starts.
class MissionRowHighlight : public engine::Component {
public:
    engine::Ref<engine::GameObject> description;
    engine::Ref<engine::UIImage> row;
    engine::vec4 plain{1.0f};
    engine::vec4 picked{1.0f};

    void update() override;
};
