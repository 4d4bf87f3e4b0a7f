#pragma once

#include <vector>

#include "autopilot/PathFollower.h"

namespace navigation {
struct WaypointListItem;
}

// Where across the road the autopilot drives: the route's points lie on the carriageway's centre
// line, which on a multi-lane road is the line between two lanes.
namespace autopilot::lanes {

inline constexpr float kEaseRate = 0.04f;       // metres sideways per metre along, into and out of a lane
inline constexpr float kSweptLength2 = 80.0f;   // m^2: a rig's trailer axle runs kSweptLength2 / (2 R) inside a bend
inline constexpr float kMaxSwing = 0.5f;        // metres the course swings out in a bend, at most

// Metres to the right of the centre line at waypoint `w`: the middle of the rightmost lane on a
// multi-lane carriageway, the line itself on a one-lane road and in junction turns.
float targetOffset(const navigation::WaypointListItem& w);

// Limits how fast the offsets change along the course (kEaseRate), always by moving toward the
// centre line early: the truck is on the line before a junction turn or the bay and leaves it
// gradually after. `offsets[i]` belongs to `course[i]`; offsets[0] stays as given when `fixedStart`.
void easeOffsets(const std::vector<CoursePoint>& course, std::vector<float>& offsets, bool fixedStart);

// Moves every course point sideways by its offset, to the right of travel, and where it is off the
// centre line also out of bends by half the trailer's cut, so the rig's swept path stays in the lane.
void shiftCourse(std::vector<CoursePoint>& course, const std::vector<float>& offsets);

}  // namespace autopilot::lanes
