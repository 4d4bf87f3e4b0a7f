#pragma once

#include "platform/core/Component.h"

class TrafficSystem;

// The small probe under the traffic system: a road touching it refuses the spawn spot.
class CarDummy : public engine::Component {
public:
    engine::Ref<TrafficSystem> tf;
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override { onTriggerStay(other); }
    void onTriggerStay(engine::Collider& other) override;
};
