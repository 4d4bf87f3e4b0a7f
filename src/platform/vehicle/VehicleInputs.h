#pragma once

#include <algorithm>

namespace engine {

// The four driver inputs of a vehicle. Steering +1 is full right; throttle below 0 drives
// backwards.
struct VehicleInputs {
    float steering = 0.0f;   // -1 .. 1
    float throttle = 0.0f;   // -1 .. 1
    float brake = 0.0f;      // 0 .. 1
    float handbrake = 0.0f;  // 0 .. 1

    VehicleInputs clamped() const {
        auto finite = [](float v) { return v == v ? v : 0.0f; };
        return {std::clamp(finite(steering), -1.0f, 1.0f), std::clamp(finite(throttle), -1.0f, 1.0f),
                std::clamp(finite(brake), 0.0f, 1.0f), std::clamp(finite(handbrake), 0.0f, 1.0f)};
    }
};

}  // namespace engine
