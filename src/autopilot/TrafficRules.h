#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "autopilot/PathFollower.h"

namespace autopilot {

// A vehicle the autopilot may have to keep its distance to, on the ground plane (scene x, z).
struct TrafficCar {
    glm::vec2 position{0.0f};
    glm::vec2 forward{0.0f, 1.0f};
    float speed = 0.0f;       // m/s along forward
    float halfLength = 2.3f;
};

// The autopilot's own traffic rules: keep a safe distance to the car ahead in its lane and stop
// before a red light on its route. Both give a speed the truck must not exceed now.
class TrafficRules {
public:
    static constexpr float kLaneHalfWidth = 2.0f;  // a car this near the course is in the truck's lane
    static constexpr float kLookAhead = 90.0f;     // metres of course looked along
    static constexpr float kMinGap = 7.0f;         // bumper to bumper when stopped behind a car
    static constexpr float kRedStopShort = 5.0f;   // stop this far short of the guarded waypoint
    static constexpr float kBraking = 1.5f;        // m/s^2 planned
    static constexpr float kHardBraking = 3.5f;    // beyond this a red light is driven through

    // `redPoints`: the route's guarded waypoints held at red, scene x, z.
    // `limitedBy`: the index of the car that set the cap, -1 for none, -2 for a red light.
    static float speedCap(const std::vector<CoursePoint>& course, const TruckState& truck,
                          const std::vector<TrafficCar>& cars, const std::vector<glm::vec2>& redPoints,
                          int* limitedBy = nullptr);

    // Metres along the course from its start to the point nearest `p` between 20 m before `fromS`
    // and `window` metres after it, and the sideways distance; false when the course is empty.
    static bool project(const std::vector<CoursePoint>& course, glm::vec2 p, float fromS, float& s, float& lateral,
                        glm::vec2* direction = nullptr, float window = kLookAhead + 20.0f);
};

}  // namespace autopilot
