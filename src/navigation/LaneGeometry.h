#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "navigation/WaypointListItem.h"

namespace navigation {

// Lanes run parallel to the waypoint line, laneDistance apart and symmetric about it.
// Odd counts are numbered -h..h (lane 0 on the line); even counts -h..-1, 1..h (no lane 0).
namespace lanes {

// Lane numbers of a carriageway, outermost left first.
std::vector<int> laneNumbers(int laneCount);

// Signed offset of lane k to the right of the line, metres.
float laneOffset(int laneCount, float laneDistance, int k);

// Horizontal vector to the driver's right when travelling from `from` to `to`: (d.z, 0, -d.x) with d the
// normalised direction, so its length is the cosine of the slope. Zero when the points coincide.
glm::vec3 rightDirection(glm::vec3 from, glm::vec3 to);

// Centre of lane k at waypoint w, heading towards `towards` (normally the position of w.next).
glm::vec3 lanePosition(const WaypointListItem& w, glm::vec3 towards, int k);

}  // namespace lanes
}  // namespace navigation
