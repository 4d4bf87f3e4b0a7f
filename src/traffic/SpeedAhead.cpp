/*
 * Turns the limits ahead into one speed for this step. safeSpeed finds the highest speed from
 * which comfortable braking still meets each limit, and approachSpeed moves the car towards it
 * without overshooting. Speeds come in and go out in km/h; the braking sums use m/s.
 */
#include "traffic/SpeedAhead.h"

#include <algorithm>
#include <cmath>

namespace traffic {
namespace {

constexpr float kKmh = 3.6f;

float metresTo(const LimitAhead& limit, float toTarget) { return std::max(toTarget + limit.along, 0.0f); }

}  // namespace

float safeSpeed(float cruiseKmh, float toTarget, std::span<const LimitAhead> ahead) {
    float v = std::max(cruiseKmh, 0.0f) / kKmh;
    for (const LimitAhead& limit : ahead) {
        const float vl = std::max(limit.kmh, 0.0f) / kKmh;
        // From v² = vl² + 2as: a stop 54 m ahead allows sqrt(2 * 3 * 54) = 18 m/s, or 64.8 km/h.
        v = std::min(v, std::sqrt(vl * vl + 2.0f * kComfortBrake * metresTo(limit, toTarget)));
    }
    return v * kKmh;
}

float approachSpeed(float carKmh, float cruiseKmh, float toTarget, std::span<const LimitAhead> ahead, float dt,
                    float acceleration) {
    const float desired = safeSpeed(cruiseKmh, toTarget, ahead);
    if (carKmh <= desired) return std::min(desired, carKmh + acceleration * dt * kKmh);
    // The deceleration that still makes the nearest-binding limit in time, at least a comfortable one.
    const float v = carKmh / kKmh;
    float brake = kComfortBrake;
    for (const LimitAhead& limit : ahead) {
        const float vl = std::max(limit.kmh, 0.0f) / kKmh;
        // The 1 m floor avoids dividing by zero at the limit itself.
        if (vl < v) brake = std::max(brake, (v * v - vl * vl) / (2.0f * std::max(metresTo(limit, toTarget), 1.0f)));
    }
    brake = std::min(brake, kHardestBrake);
    return std::max(desired, carKmh - brake * dt * kKmh);
}

}  // namespace traffic
