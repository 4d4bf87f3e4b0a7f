#pragma once

#include "platform/core/Component.h"

// Two-finger pinch: spreading the fingers lowers `scale` (zoom in), pinching raises it, within
// minDistance .. maxDistance. The orbit camera on the same object reads `scale` and `changed`.
class PinchZoom2 : public engine::Component {
public:
    float perspectiveZoomSpeed = 0.05f;
    float scale = 0.5f;
    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    bool changed = false;  // a pinch happened this frame

    void update() override;
};
