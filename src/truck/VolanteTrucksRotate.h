#pragma once

#include "platform/core/Component.h"

namespace engine {
class VehicleController;
}

// The cab's steering-wheel model, turned with the truck's steering.
class VolanteTrucksRotate : public engine::Component {
public:
    engine::Ref<engine::VehicleController> vehicleController;
};
