#pragma once

#include "platform/core/Component.h"

// The fuel model: the tank empties while the player gives throttle and refills at stations.
class DieselControl : public engine::Component {
public:
    static bool canAccelerate;
    static bool canLostDiesel;
    float fuel = 1.0f;  // share of the tank, 0..1

    // Full tank, consumption restarted (at the start of driving).
    void DieselController();
    void StartFillTank();
};
