#pragma once

#include <glm/vec3.hpp>

#include "navigation/WaypointListItem.h"

namespace engine {
class Random;
}

// Lane arithmetic of the traffic cars: lanes count sideways from the waypoint line, positive to
// the right; an even-count road has no centre lane.
namespace traffic {

inline int halfLanes(int lanes) { return lanes / 2; }
inline int signOf(int v) { return v < 0 ? -1 : 1; }  // sign(0) = +1

// Sideways offset of a lane from the waypoint line, metres, positive to the right.
float lanePosition(int lane, int lanes, float laneDistance);

// The lane a car takes on a road with a new lane layout: it keeps its side of the line.
int drawLane(int lane, int lanes, engine::Random& random);

// The lane a lane change aims for: outer lanes move inwards (across the line on even counts),
// inner lanes go either way.
int laneChangeTarget(int lane, int lanes, engine::Random& random);

enum class Turn { Straight = 0, Left = 1, Right = 2 };
// Whether a car in `lane` may take the `turn` link of `w` (the link itself may still be -1).
bool turnAllowed(Turn turn, int lane, const navigation::WaypointListItem& w);

// The link a car in `lane` takes at `w`, drawn at random among those its lane allows, and its lane
// after the turn (+1 after a left turn, -1 after a right one). `taken` is -1 at a dead end.
struct LinkChoice {
    int taken = -1;
    int lane = 0;
};
LinkChoice chooseLink(const navigation::WaypointListItem& w, int lane, engine::Random& random);

// -(d x up) for the unit direction d from v1 to v2: the right of travel, not normalised again.
glm::vec3 rightVector(const glm::vec3& v1, const glm::vec3& v2);

}  // namespace traffic
