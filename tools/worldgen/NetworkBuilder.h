#pragma once

#include <array>
#include <string>
#include <vector>

#include "TileTemplates.h"
#include "WorldLayout.h"
#include "navigation/WaypointListItem.h"

namespace worldgen {

// A road tile placed in a cell, with the global index of each of its template's waypoints.
struct TileInstance {
    glm::ivec2 cell{0};
    TileShape shape = TileShape::Straight;
    RoadClass cls = RoadClass::None;
    CellKind kind = CellKind::Plain;
    std::string prefab;
    int rotation = 0;                  // degrees about y
    const LocalLayout* layout = nullptr;
    std::vector<int> global;           // local waypoint -> network index
    // By world side: first waypoint entering there, junction stop line of traffic entering there.
    std::array<int, 4> inPort{-1, -1, -1, -1};
    std::array<int, 4> stopLine{-1, -1, -1, -1};

    int worldToLocalSide(int side) const { return (side - rotation / 90 + 4) & 3; }
    glm::vec3 toWorld(glm::vec3 local) const { return cellCentre(cell.x, cell.y) + rotateY(local, rotation); }
};

struct BuiltNetwork {
    std::vector<navigation::WaypointListItem> waypoints;
    std::vector<TileInstance> tiles;
    std::vector<int> tileAt;  // cell index -> tile, -1 for a cell without road

    const TileInstance* tile(int i, int j) const {
        if (!WorldLayout::inside(i, j)) return nullptr;
        const int t = tileAt[static_cast<std::size_t>(i + j * kGridI)];
        return t < 0 ? nullptr : &tiles[static_cast<std::size_t>(t)];
    }
};

// Composes the tiles' waypoints into one network, numbered so that neighbours along a road and
// across it get nearby indices (see NetworkOrder.h).
BuiltNetwork buildNetwork(const WorldLayout& world);

// Euler angles (degrees) of the look rotation along d: x is the pitch (positive nose down, kept
// in -90..90 so that a change of slope reads as a small difference), y the heading in 0..360.
glm::vec3 lookEuler(glm::vec3 d);
// The tightest circle through three consecutive points of a curve (infinite on a straight), and the
// limit a bend of that radius allows: about 3 m/s^2 sideways, down to 10 km/h, never under 20.
float tightestRadius(const std::vector<glm::vec3>& points);
float curveSpeedLimit(const std::vector<glm::vec3>& points);

}  // namespace worldgen
