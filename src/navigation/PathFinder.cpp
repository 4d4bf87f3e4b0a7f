#include "navigation/PathFinder.h"

#include "navigation/NetworkCheck.h"
#include "navigation/RoutePoints.h"
#include "platform/core/Log.h"

namespace navigation {

bool PathFinder::fillPath(std::vector<WaypointListItem>& waypointList) {
    path.clear();
    lastWaypoint = -1;
    std::string error;
    if (!checkNetwork(waypointList, error)) {
        engine::Log::error("road network refused: " + error);
        return false;
    }
    path.reserve(waypointList.size());
    for (WaypointListItem& w : waypointList) path.push_back(std::move(w));
    waypointList.clear();
    return true;
}

void PathFinder::CalculateCorrectedPath() {
    correctedPath.clear();
    appendRoutePoints(path, finalPath, correctedPath);
    calculatingRoute = false;
}

glm::vec3 PathFinder::GetForward(const WaypointListItem& w) {
    if (w.next == -1) return glm::vec3(0.0f);
    return path[static_cast<std::size_t>(w.next)].position - w.position;
}

}  // namespace navigation
