#pragma once

#include <string_view>
#include <vector>

#include "navigation/WaypointListItem.h"

namespace navigation {

// Reads a road network document straight from the parser's events into waypoint records, without
// building the JSON document first: for the game's network the document's allocations cost about
// twice the parse. It takes only what the file format allows and stops at anything else (bad JSON,
// a missing key, a wrong type, a duplicate key, an unknown format or version), returning false and
// leaving `out` untouched; the document reader then says what is wrong. The network invariants
// (checkNetwork) are left to the caller.
bool streamNetwork(std::string_view text, std::vector<WaypointListItem>& out);

}  // namespace navigation
