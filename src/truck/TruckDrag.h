#pragma once

#include "platform/core/Component.h"

namespace engine {
class Rigidbody;
class VehicleController;
}

// A coasting truck slows a little by air drag; under throttle the drag is off. Re-checked every 2 s.
// The body's own drag is fixed when its physics body is built, so the drag is applied as a force.
class TruckDrag : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> myBody;
    engine::Ref<engine::VehicleController> vehicleController;
    float timeToUpdate = 0.0f;
    float drag = 0.0f;  // linear drag in force now, 1/s

    void start() override;
    void update() override;
    void fixedUpdate() override;
};
