#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
}

// The fake light shadow under a truck: it cancels the truck's pitch and roll so it lies on the
// road, and is hidden where the renderer draws real shadows (desktop, quality 4 and above).
class LightsShadowController : public engine::Component {
public:
    engine::Ref<engine::GameObject> currentTruck;
    bool isShadow = true;
    std::uint32_t groundLayer = 0;
    bool EnableRecalculate = false;
    engine::Ref<engine::GameObject> myTransform, shadowTransform;
    engine::vec3 temp{0.0f};
    int UpdateMode = 0;

    void Setup();
    void SetShadowY(float newY);

    void awake() override;
    void start() override;
    void update() override;
};
