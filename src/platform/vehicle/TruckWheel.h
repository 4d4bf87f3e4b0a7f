#pragma once

#include <cmath>

#include "platform/physics/WheelDesc.h"

namespace engine {

constexpr float kTruckSuspensionTravel = 0.25f;
constexpr float kTruckBrakeDecel = 5.5f;  // m/s^2 each wheel's brake can give its own load

// A heavy-vehicle wheel whose spring sits 40 % pressed in under its share of the static load,
// with the wheel centre then at its radius above the ground.
inline WheelDesc truckWheel(float x, float z, float radius, float loadKg) {
    WheelDesc d;
    d.radius = radius;
    d.suspensionTravel = kTruckSuspensionTravel;
    d.mountPoint = {x, radius + 0.6f * kTruckSuspensionTravel, z};
    d.springRate = loadKg * 9.81f / (0.4f * kTruckSuspensionTravel);
    d.damperRate = 2.0f * 0.6f * std::sqrt(d.springRate * loadKg);
    d.grip = 0.9f;
    d.corneringStiffness = 9.0f;
    d.rollingResistance = 0.007f;
    d.rollInfluence = 0.25f;
    return d;
}

inline float truckBrakeTorque(float radius, float loadKg) { return kTruckBrakeDecel * loadKg * radius; }

}  // namespace engine
