#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "navigation/WaypointListItem.h"

namespace navigation {

// Road network file (JSON), as written by the world generator and read by the game.
//
// {
//   "format": "haulier-road-network",
//   "version": 1,
//   "waypoints": [
//     { "index": 0,                       // required, must equal the array position
//       "speed": 80.0,                    // required, km/h
//       "position": [x, y, z],            // required, metres, stored world frame
//       "next": 1, "left": -1, "right": -1,   // required, waypoint indices, -1 for none
//       "rotation": [x, y, z],            // optional, Euler degrees, default [0, 0, 0]
//       "lanes": 2,                       // optional, >= 1, default 2
//       "laneDistance": 2.5,              // optional, metres, default 2.5
//       "crossing": false,                // optional, default false
//       "notSpawner": false,              // optional, default false
//       "redLight": false,                // optional, default false (normally set at run time)
//       "bezier": false,                  // optional, default false
//       "positionsBezier": [[x, y, z], ...]   // required when bezier is true: >= 2 points, the last on next
//     }, ...
//   ]
// }
//
// The scratch marks inList and inSpawnerList are never stored; they load as false. Unknown keys are
// ignored so later versions can add fields. Floats are written with round-trip precision, so a
// save followed by a load gives the same records bit for bit.
//
// A file that breaks any of these rules, or the network invariants of checkNetwork, is rejected as a
// whole: the error names the file and the waypoint index and key, and the output list is untouched.

constexpr std::string_view kNetworkFormat = "haulier-road-network";
constexpr int kNetworkVersion = 1;

nlohmann::json networkToJson(const std::vector<WaypointListItem>& network);

// sourceName names the origin in error messages (normally the file path).
bool networkFromJson(const nlohmann::json& document, std::string_view sourceName, std::vector<WaypointListItem>& out,
                     std::string& error);

// Log the error through engine::Log and return false on failure.
bool loadNetworkFile(const std::string& path, std::vector<WaypointListItem>& out);
// Writes a temporary file beside the target and renames it, so a failed save never leaves half a file.
bool saveNetworkFile(const std::string& path, const std::vector<WaypointListItem>& network);

}  // namespace navigation
