#pragma once

#include <glm/vec3.hpp>

namespace navigation {

// One point of the current route: a straight waypoint, or one sample of a curved one.
struct PathPoint {
    int waypointIndex = -1;
    float waypointSpeed = 0.0f;   // that waypoint's speed limit, km/h
    glm::vec3 position{0.0f};     // stored world frame

    PathPoint() = default;
    PathPoint(int index, float speed, glm::vec3 pos) : waypointIndex(index), waypointSpeed(speed), position(pos) {}
};

}  // namespace navigation
