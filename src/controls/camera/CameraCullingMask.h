#pragma once

#include "platform/core/Component.h"

namespace engine {
class SceneCamera;
}

// Draw distances of the main camera by kind of scenery (metres; 0 = the far clip plane), applied
// when started and every frame, so that changing a field takes effect at once.
class CameraCullingMask : public engine::Component {
public:
    float trees = 0.0f;           // layer 31
    float vegetation = 0.0f;      // layer 30
    float signs = 0.0f;           // layer 29
    float trafficOpacity = 0.0f;  // layer 28
    float trafficMeshs = 0.0f;    // layer 27
    engine::Ref<engine::SceneCamera> thisCamera;

    void SetupLayerCullDistances();

    void start() override;
    void update() override;
};
