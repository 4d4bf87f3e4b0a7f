#pragma once

#include <vector>

#include "navigation/PathPoint.h"
#include "navigation/WaypointListItem.h"

namespace navigation {

// Expands a waypoint chain into route points: one per straight waypoint, and every curve sample but
// the last (which is the next waypoint's own position) for curved ones. Appends to out.
void appendRoutePoints(const std::vector<WaypointListItem>& network, const std::vector<int>& chain,
                       std::vector<PathPoint>& out);

// Remaining length in km as guidance counts it: the segments from the second point to the last.
// The first segment and the way to the first point are not counted, so 1 or 2 points give 0.
float remainingDistanceKm(const std::vector<PathPoint>& points);

// The distance the garage menu shows for a mission from start to end: search, expand, count as above.
// For tools measuring missions outside any scene; uses the network's inList marks like any search.
float measureRouteKm(std::vector<WaypointListItem>& network, int start, int end);

}  // namespace navigation
