#pragma once

#include <span>

// How a traffic car meets the limits on the road ahead: it brakes comfortably so that it drives
// each lower limit by the point where that limit starts, harder only when it must, and speeds up
// at a bounded rate.
namespace traffic {

inline constexpr float kComfortBrake = 3.0f;   // m/s^2
inline constexpr float kHardestBrake = 8.0f;   // m/s^2, when a limit comes too close for comfort
inline constexpr float kAcceleration = 2.5f;   // m/s^2
inline constexpr float kLookAhead = 220.0f;    // metres: a comfortable stop from 110 km/h and more

// A limit in force from `along` metres past the car's current target point (negative: before it).
struct LimitAhead {
    float along = 0.0f;
    float kmh = 0.0f;
};

// The fastest the car may drive now, `toTarget` metres before its target point, to reach every
// limit ahead braking comfortably; never above `cruiseKmh`.
float safeSpeed(float cruiseKmh, float toTarget, std::span<const LimitAhead> ahead);

// The car's speed after `dt` seconds of driving towards that safe speed.
float approachSpeed(float carKmh, float cruiseKmh, float toTarget, std::span<const LimitAhead> ahead, float dt,
                    float acceleration = kAcceleration);

}  // namespace traffic
