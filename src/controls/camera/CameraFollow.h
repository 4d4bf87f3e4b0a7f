#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Keeps the offset to its target that it had when started, looking at the target.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::vec3 offset{0.0f};

    void start() override;
    void lateUpdate() override;
};
