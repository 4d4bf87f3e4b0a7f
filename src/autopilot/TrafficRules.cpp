/*
 * Gives the highest speed at which the truck can still stop behind traffic and at red lights on
 * its course. project turns a position into a distance along the course, and speedCap uses it to
 * put the truck, cars and lights on one scale. Each obstacle that counts yields its own limit and
 * the lowest wins; the float maximum means nothing holds the truck back.
 */
#include "autopilot/TrafficRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace autopilot {

// Finds the nearest point of the course: s is its distance from the course's start, lateral the
// unsigned distance to it. On false the outputs keep their old values.
bool TrafficRules::project(const std::vector<CoursePoint>& course, glm::vec2 p, float fromS, float& s, float& lateral,
                           glm::vec2* direction, float window) {
    if (course.size() < 2) return false;
    float best = std::numeric_limits<float>::max();
    float along = 0.0f;
    bool found = false;
    for (std::size_t i = 0; i + 1 < course.size(); ++i) {
        const glm::vec2 a = course[i].position, b = course[i + 1].position;
        const float len = glm::length(b - a);
        if (len < 1e-4f) continue;
        // Together with the 20 m allowance below, this keeps the search near fromS, so where the
        // course passes the same place twice, a far pass isn't taken for the near one.
        if (along > fromS + window) break;
        const glm::vec2 d = (b - a) / len;
        const float t = std::clamp(glm::dot(p - a, d), 0.0f, len);
        const float dist = glm::length(p - (a + d * t));
        if (along + len >= fromS - 20.0f && dist < best) {
            best = dist;
            s = along + t;
            lateral = dist;
            if (direction) *direction = d;
            found = true;
        }
        along += len;
    }
    return found;
}

float TrafficRules::speedCap(const std::vector<CoursePoint>& course, const TruckState& truck,
                             const std::vector<TrafficCar>& cars, const std::vector<glm::vec2>& redPoints,
                             int* limitedBy) {
    float cap = std::numeric_limits<float>::max();
    if (limitedBy) *limitedBy = -1;
    float s0 = 0.0f, lateral0 = 0.0f;
    // The truck is looked for beyond the whole first leg: its first point (the route point passed
    // last) may lie far behind, on the way into the bay.
    const float firstLeg = course.size() > 1 ? glm::length(course[1].position - course[0].position) : 0.0f;
    if (!project(course, truck.front, 0.0f, s0, lateral0, nullptr, firstLeg + kLookAhead + 20.0f)) return cap;
    const float v = std::max(truck.speed, 0.0f);

    for (std::size_t i = 0; i < cars.size(); ++i) {
        const TrafficCar& car = cars[i];
        float s = 0.0f, lateral = 0.0f;
        glm::vec2 dir{0.0f};
        if (!project(course, car.position, s0, s, lateral, &dir)) continue;
        const float ahead = s - s0;
        if (ahead <= 0.0f || ahead > kLookAhead || lateral > kLaneHalfWidth) continue;
        // For a unit forward vector, 0.3 is a heading about 72 degrees off the course.
        if (glm::dot(car.forward, dir) < 0.3f) continue;  // crossing or oncoming
        const float gap = ahead - car.halfLength;
        const float room = gap - kMinGap;
        const float carSpeed = std::max(car.speed, 0.0f);
        // The braking curve sits on top of the car's own speed, so the truck closes in and settles
        // to that speed as room shrinks. Inside kMinGap the cap is zero even behind a moving car.
        const float limit = room <= 0.0f ? 0.0f : carSpeed + std::sqrt(2.0f * kBraking * room);
        // Compared before cap is lowered, so it names the tightest limit; on a tie the earlier one
        // stays.
        if (limit < cap && limitedBy) *limitedBy = static_cast<int>(i);
        cap = std::min(cap, limit);
    }

    for (const glm::vec2& red : redPoints) {
        float s = 0.0f, lateral = 0.0f;
        if (!project(course, red, s0, s, lateral)) continue;
        const float room = s - s0 - kRedStopShort;
        if (lateral > 4.0f || s - s0 < 0.0f || s - s0 > kLookAhead) continue;
        // Too close to stop in comfort at speed: go on rather than stop in the junction.
        if (v > 2.0f && room < v * v / (2.0f * kHardBraking)) continue;
        const float limit = std::sqrt(2.0f * kBraking * std::max(room, 0.0f));
        if (limit < cap && limitedBy) *limitedBy = -2;
        cap = std::min(cap, limit);
    }
    return cap;
}

}  // namespace autopilot
