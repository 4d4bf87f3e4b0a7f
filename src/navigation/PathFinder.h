#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "navigation/PathPoint.h"
#include "navigation/RouteGuidance.h"
#include "navigation/RouteSearch.h"
#include "navigation/WaypointListItem.h"
#include "platform/core/Component.h"

namespace engine {
class LineDrawer;
}

namespace navigation {

// The route finder of the game scene: the process-wide network list, the route search over it, the
// route points of the current mission and the GPS guidance that consumes them.
//
// As a scene component it fills `path` from its waypointList and finds its line drawer on the child
// "LineRenderer" when it awakes (the engine's start hook is hidden by the `start` waypoint field), runs CheckNextPosition every frame while a route is set up
// and a truck is guided, and keeps the drawn line where the world offset puts it. Outside a scene
// (tools, benchmarks) it is plain logic: nothing calls its hooks, and a caller may drive its own
// RouteGuidance over it.
//
// A second load of the game scene builds a new finder whose awake replaces `path` with that scene's
// records and forgets lastWaypoint; the new finder has no route until a mission is set up again.
// A world shift needs no call: distances are taken in the scene frame with the current offset, and
// lateUpdate moves the line's object to minus the offset.
class PathFinder : public engine::Component {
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

    std::vector<WaypointListItem> waypointList;  // the scene's network, emptied into `path` on awake
    std::vector<int> finalPath;                  // last chain found (waypoint indices), start first
    std::vector<PathPoint> correctedPath;        // route points of finalPath, consumed from the front
    int start = 0;
    int end = 0;
    bool calculatingRoute = false;

    // The truck being guided (scene frame). Guidance runs only while it exists.
    engine::Ref<engine::GameObject> currentTruck;
    // Found on the child "LineRenderer" on awake; its positions are in the stored frame and the child
    // is kept at minus the world offset, so the line lands on the road after every world shift.
    engine::Ref<engine::LineDrawer> lineRenderer;

    std::vector<int> FindPath(int startPos, int endPos) { return search_.FindPath(startPos, endPos); }
    bool pathFound() const { return search_.pathFound(); }
    const RouteSearch& search() const { return search_; }
    RouteSearch& search() { return search_; }

    // Rebuilds correctedPath from finalPath and clears calculatingRoute.
    void CalculateCorrectedPath();

    // Road direction at w: towards its next, not normalised; zero at a waypoint without next.
    static glm::vec3 GetForward(const WaypointListItem& w);

    // Guidance state: initialized, lineHeight, lastPoint, maxDistance, distance, _TotalDistance (km),
    // minimapPoints, lineRendererPoints.
    RouteGuidance& guidance() { return guidance_; }
    const RouteGuidance& guidance() const { return guidance_; }

    // Guidance with currentTruck and the world offset. Without a truck they log and do nothing.
    // A re-route behind the truck that finds a single point keeps it as a route ahead, so readers of
    // correctedPath always find a first point.
    void RecalculateRoute();
    void CheckNextPosition();
    void PathShift(bool first, bool behind);
    // Mission set-up in one call: forget the old route, guide `truck` from `startIndex` to `endIndex`.
    void beginMission(int startIndex, int endIndex, engine::GameObject* truck);

    // Shows or hides the route drawn on the road.
    void ToogleLineRenderer();
    // Puts the line drawer's points and place up to date now; lateUpdate does it every frame.
    void refreshLine();

    void awake() override;
    void update() override;
    void lateUpdate() override;

private:
    bool truckPose(TruckPose& pose) const;

    RouteSearch search_;
    RouteGuidance guidance_{*this};
    std::uint64_t shownLineRevision_ = 0;
};

}  // namespace navigation
