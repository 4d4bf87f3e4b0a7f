#pragma once

#include "platform/core/Component.h"

// On the truck: entering the destination's parking lot while driving offers to park automatically.
class EndMission : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
