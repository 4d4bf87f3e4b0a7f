#pragma once

#include "platform/core/Component.h"

// On the truck: driving into a filling station ("Fuel"-tagged volume) offers the refuel panel, at
// most once every 50 s.
class TruckDiesel : public engine::Component {
public:
    bool refuel = false;

    void onTriggerEnter(engine::Collider& other) override;
    void Contador();
};
