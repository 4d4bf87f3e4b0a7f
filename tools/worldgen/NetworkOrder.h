#pragma once

#include "NetworkBuilder.h"

namespace worldgen {

// Renumbers the network breadth first from one far end, so that every link, and the other
// carriageway of the same road, lies a few dozen indices away: the traffic spawner looks for
// spawn points in a window of indices around the waypoint a route heads for. Every stored
// index (links, the tiles' waypoint tables, ports and stop lines) follows the new numbers.
void numberBreadthFirst(BuiltNetwork& net);

}  // namespace worldgen
