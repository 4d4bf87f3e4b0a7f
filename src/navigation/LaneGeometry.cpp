/*
 * Places lanes beside a waypoint with functions that keep no state: lanePosition() scales the
 * right-hand vector by the lane's signed offset.
 */
#include "navigation/LaneGeometry.h"

#include <cstdlib>

#include <glm/geometric.hpp>

namespace navigation::lanes {

std::vector<int> laneNumbers(int laneCount) {
    std::vector<int> out;
    if (laneCount < 1) return out;
    const int h = laneCount / 2;
    for (int k = -h; k <= h; ++k) {
        // Three lanes give -1, 0, 1; four give -2, -1, 1, 2.
        if (k == 0 && laneCount % 2 == 0) continue;
        out.push_back(k);
    }
    return out;
}

float laneOffset(int laneCount, float laneDistance, int k) {
    if (laneCount % 2 != 0) return static_cast<float>(k) * laneDistance;
    if (k == 0) return 0.0f;
    // Lanes 4 m apart lie at 2 and 6 m.
    const float magnitude = static_cast<float>(std::abs(k)) * laneDistance - laneDistance / 2.0f;
    return k < 0 ? -magnitude : magnitude;
}

glm::vec3 rightDirection(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 delta = to - from;
    const float length = glm::length(delta);
    // Avoids dividing by zero; lanePosition() then returns the waypoint itself.
    if (length <= 0.0f) return glm::vec3(0.0f);
    const glm::vec3 d = delta / length;
    return {d.z, 0.0f, -d.x};
}

glm::vec3 lanePosition(const WaypointListItem& w, glm::vec3 towards, int k) {
    return w.position + rightDirection(w.position, towards) * laneOffset(w.lanes, w.laneDistance, k);
}

}  // namespace navigation::lanes
