#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// The garage's slowly turning showroom camera.
class RotateObject : public engine::Component {
public:
    float speed = 2.0f;
    engine::vec3 rotationAxes{0.0f};  // degrees a second per unit of speed, about the local axes
    float offsetY = 0.0f;
    float XRotOffset = 0.0f;
    engine::vec3 startPosition{0.0f};
    engine::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Back to the pose it had once started.
    void ResetCamera();

    void start() override;
    void update() override;
};
