#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "navigation/PathPoint.h"
#include "navigation/RouteSearch.h"
#include "navigation/WaypointListItem.h"

namespace navigation {

// The route finder of the game scene, without its scene wiring: the process-wide network list, the
// route search over it and the route points of the current mission. A scene component owns one and
// calls fillPath(waypointList) when it is created.
class PathFinder {
public:
    // The road network of the whole map, shared by every subsystem; record i sits at position i.
    static inline std::vector<WaypointListItem> path;
    // Index in `path` of the waypoint of the route point passed last; -1 until the first route of the
    // network. Read by the truck reset.
    static inline int lastWaypoint = -1;

    // Moves the records of waypointList into `path`, first to last, leaving waypointList empty.
    // `path` is emptied first (and lastWaypoint forgotten), so a second load of the game scene
    // replaces the network instead of appending a stale copy behind it. A list that breaks the network
    // invariants is logged and refused: `path` is left empty and waypointList keeps its records.
    static bool fillPath(std::vector<WaypointListItem>& waypointList);

    explicit PathFinder(OpenListKind kind = OpenListKind::Heap) : search_(path, kind) {}

    std::vector<WaypointListItem> waypointList;  // the scene's network, emptied by fillPath
    std::vector<int> finalPath;                  // last chain found (waypoint indices), start first
    std::vector<PathPoint> correctedPath;        // route points of finalPath, consumed from the front
    int start = 0;
    int end = 0;
    bool calculatingRoute = false;

    std::vector<int> FindPath(int startPos, int endPos) { return search_.FindPath(startPos, endPos); }
    bool pathFound() const { return search_.pathFound(); }
    const RouteSearch& search() const { return search_; }

    // Rebuilds correctedPath from finalPath and clears calculatingRoute.
    void CalculateCorrectedPath();

    // Road direction at w: towards its next, not normalised; zero at a waypoint without next.
    static glm::vec3 GetForward(const WaypointListItem& w);

private:
    RouteSearch search_;
};

}  // namespace navigation
