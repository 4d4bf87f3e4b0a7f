#pragma once

#include "platform/core/Component.h"

// The truck-reset label: blinks five half-second flips after the first reset of a scene load.
class HUDTruckReload : public engine::Component {
public:
    engine::Ref<engine::GameObject> texto;
    float time = 0.0f;
    bool blink = false;
    int ctd = 0;

    void awake() override;
    void startBlink();
    void update() override;
};
