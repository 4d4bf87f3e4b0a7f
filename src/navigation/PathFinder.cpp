/*
 * Connects the road network, the guided truck and the drawn route line. On awake the loaded list
 * moves through fillPath into path. Route requests take the truck's current pose and pass it with
 * the world offset to guidance_, which holds the route state; refreshLine then brings the drawer
 * up to date from it.
 */
#include "navigation/PathFinder.h"

#include "shared/WorldFrame.h"
#include "navigation/NetworkCheck.h"
#include "navigation/RoutePoints.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/LineDrawer.h"

namespace navigation {

// The old network and lastWaypoint are dropped before the check, so a refusal leaves no stale
// state. On success the records are moved and waypointList ends empty; on refusal it keeps its
// records.
bool PathFinder::fillPath(std::vector<WaypointListItem>& waypointList) {
    path.clear();
    RouteSearch::networkReplaced();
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
    // Cleared first because appendRoutePoints adds to the list.
    correctedPath.clear();
    appendRoutePoints(path, finalPath, correctedPath);
    calculatingRoute = false;
}

glm::vec3 PathFinder::GetForward(const WaypointListItem& w) {
    // A waypoint without next gives the zero vector. Otherwise the result is not normalized: its
    // length is the distance to next.
    if (w.next == -1) return glm::vec3(0.0f);
    return path[static_cast<std::size_t>(w.next)].position - w.position;
}

bool PathFinder::truckPose(TruckPose& pose) const {
    engine::GameObject* truck = currentTruck.get();
    if (!truck) return false;
    pose.position = truck->transform().position();
    pose.forward = truck->transform().forward();
    return true;
}

void PathFinder::RecalculateRoute() {
    TruckPose pose;
    if (!truckPose(pose)) {
        engine::Log::error("route finder: RecalculateRoute without a truck to guide (currentTruck unset)");
        return;
    }
    guidance_.RecalculateRoute(pose, shared::WorldFrame::offset);
}

void PathFinder::CheckNextPosition() {
    TruckPose pose;
    // A missing truck is passed over without a log line here, unlike in RecalculateRoute and
    // PathShift.
    if (truckPose(pose)) guidance_.CheckNextPosition(pose, shared::WorldFrame::offset);
}

void PathFinder::PathShift(bool first, bool behind) {
    TruckPose pose;
    if (!truckPose(pose)) {
        engine::Log::error("route finder: PathShift without a truck to guide (currentTruck unset)");
        return;
    }
    guidance_.PathShift(first, behind, pose, shared::WorldFrame::offset);
}

// The truck must be set before RecalculateRoute, which reads its pose at once. With a null truck
// that call only logs, and initialized stays false, so update does not follow a route.
void PathFinder::beginMission(int startIndex, int endIndex, engine::GameObject* truck) {
    guidance_.initialized = false;
    start = startIndex;
    end = endIndex;
    currentTruck = truck;
    RecalculateRoute();
}

void PathFinder::ToogleLineRenderer() {
    if (engine::LineDrawer* line = lineRenderer.get()) line->setEnabled(!line->enabled());
}

void PathFinder::refreshLine() {
    engine::LineDrawer* line = lineRenderer.get();
    if (!line) return;
    // The points stay in the stored frame; the drawer's object carries the offset instead, so the
    // world streamer needs to tell us nothing when it shifts the world.
    line->useWorldSpace = false;
    // With offset (1000, 0, 0) and unit scale, a stored point (1200, 0, 5) is drawn at (200, 0,
    // 5).
    line->transform().setPosition(-shared::WorldFrame::offset);
    line->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The points are copied only when the revision has changed; the position above is set on each
    // call.
    if (shownLineRevision_ != guidance_.lineRevision()) {
        line->positions = guidance_.linePoints();
        shownLineRevision_ = guidance_.lineRevision();
    }
}

void PathFinder::awake() {
    // A refused list leaves `path` empty: guidance then logs instead of following stale records.
    fillPath(waypointList);
    if (engine::Transform* child = transform().find("LineRenderer")) {
        lineRenderer = child->gameObject().getComponent<engine::LineDrawer>();
    }
    if (!lineRenderer) engine::Log::warning("route finder: no line drawer on its child \"LineRenderer\"; the route is not drawn");
    refreshLine();
}

void PathFinder::update() {
    if (guidance_.initialized && currentTruck) CheckNextPosition();
}

void PathFinder::lateUpdate() { refreshLine(); }

}  // namespace navigation
