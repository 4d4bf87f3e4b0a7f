#pragma once

#include "platform/core/Component.h"

class TrafficSystemCar;

namespace engine {
class Collider;
}

// The object that names the vehicle a collider belongs to: two levels above it (a car's body
// collider sits under its "Colliders" child), or the highest there is.
engine::GameObject& vehicleRootOf(engine::Collider& collider);

// The trigger in front of a traffic car: vehicles it sees make the car stop (or not).
class TFCFrontSensor : public engine::Component {
public:
    engine::Ref<TrafficSystemCar> parent;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// The trigger across both lanes beside a traffic car: what stands in the lane it wants to move to.
class TFCLaneChangeSensor : public engine::Component {
public:
    engine::Ref<TrafficSystemCar> parent;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
