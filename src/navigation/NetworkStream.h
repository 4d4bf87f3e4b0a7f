#pragma once

#include <string_view>
#include <vector>

#include "navigation/WaypointListItem.h"

namespace navigation {

// Reads a road network file as the world generator writes it straight into waypoint records, in
// one pass over the text and without building a JSON document: a general JSON parser spent far
// more on the game's 1.5 MB network than the scene load's other work. It takes only what the file
// format allows, in plain ASCII, and stops at anything else (bad or unusual JSON, a missing key, a
// wrong type, a duplicate key, an unknown format or version), returning false and leaving `out`
// untouched; the document reader then reads or explains the file. The network invariants
// (checkNetwork) are left to the caller.
bool streamNetwork(std::string_view text, std::vector<WaypointListItem>& out);

}  // namespace navigation
