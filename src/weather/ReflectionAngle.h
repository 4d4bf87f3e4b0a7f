#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
class SceneCamera;
}  // namespace engine

// A mirror: its camera renders only while the player's camera is within 4 m and the mirror is on
// screen, aimed along the player's view reflected in the mirror (the mirror's +z is its face).
class ReflectionAngle : public engine::Component {
public:
    engine::Ref<engine::GameObject> mirrorCameraTransform, dummy, lookPosition;
    engine::Ref<engine::GameObject> mainCameraTransform;
    engine::Ref<engine::SceneCamera> mainCamera, mirrorCamera;
    engine::Ref<engine::GameObject> selfTransform;
    float distance = 0.0f;  // squared metres
    engine::vec3 posicaoNaCamera{0.0f};
    bool initialized = false;
    engine::vec3 lookDirection{0.0f};

    void UpdateReflectionAngle();

    void start() override;
    void lateUpdate() override;
};
