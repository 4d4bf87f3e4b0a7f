#pragma once

#include "platform/core/Component.h"

namespace engine {
class VehicleController;
}

// The cab's steering-wheel model: swings to full lock on the side the front wheels point.
class VolanteTrucksRotate : public engine::Component {
public:
    engine::Ref<engine::VehicleController> vehicleController;
    float newPos = 0.0f;  // last steer angle read, degrees
    float speed = 4.0f;

    void update() override;
};
