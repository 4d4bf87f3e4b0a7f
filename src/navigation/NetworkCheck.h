#pragma once

#include <string>
#include <vector>

#include "navigation/WaypointListItem.h"

namespace navigation {

// Checks the invariants every reader of the network relies on: index equals position, links are -1 or
// valid, at least one lane, finite positions, curves have a next and at least two points ending at
// next's position, scratch marks false. Returns false with a message naming the record and field.
bool checkNetwork(const std::vector<WaypointListItem>& network, std::string& error);

}  // namespace navigation
