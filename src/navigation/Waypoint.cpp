/*
 * Turns authored waypoints into the road network's records. buildWaypointList() checks the links
 * first, then has sampleCurve() fill in each curve, which in turn brings the handles up to date
 * through correctHandles(). Bad links and unusable curves are logged and replaced, so one faulty
 * waypoint does not stop the build.
 */
#include "navigation/Waypoint.h"

#include <string>

#include "navigation/VXBezier.h"
#include "platform/core/Log.h"

namespace navigation {

void correctHandles(Waypoint& w) {
    if (!w.underWaypointsContainer) {
        w.correctedV1 = w.holderRotation * w.positionV1;
        w.correctedV2 = w.holderRotation * w.positionV2;
    } else if (w.editMode) {
        w.correctedV1 = w.positionV1;
        w.correctedV2 = w.positionV2;
    }
}

void sampleCurve(Waypoint& w, glm::vec3 nextPosition) {
    correctHandles(w);
    const glm::vec3 p0 = w.position;
    const glm::vec3 p1 = p0 + w.correctedV1;
    // The end handle is an offset from the next waypoint, not from this one.
    const glm::vec3 p2 = nextPosition + w.correctedV2;
    w.positionsBezier = VXBezier::CalculateCubicBezierPoint(w.NumeroDeVertices, p0, p1, p2, nextPosition);
}

std::vector<WaypointListItem> buildWaypointList(std::vector<Waypoint>& waypoints) {
    const int count = static_cast<int>(waypoints.size());
    auto link = [&](int i, int target, const char* key) {
        // -1 passes as "no link". With 3 waypoints, 0 to 2 pass too, while 3 or -2 is logged and
        // becomes -1.
        if (target >= -1 && target < count) return target;
        engine::Log::error("waypoint " + std::to_string(i) + ": " + key + " " + std::to_string(target) +
                           " is not a waypoint; link dropped");
        return -1;
    };

    std::vector<WaypointListItem> out;
    out.reserve(waypoints.size());
    for (int i = 0; i < count; ++i) {
        Waypoint& w = waypoints[static_cast<std::size_t>(i)];
        const int next = link(i, w.next, "next");
        // A local copy, so making a road straight leaves the authored flag as it was.
        bool bezier = w.bezier;
        if (bezier && next < 0) {
            engine::Log::error("waypoint " + std::to_string(i) + ": curve without next; made straight");
            bezier = false;
        }
        if (bezier) {
            sampleCurve(w, waypoints[static_cast<std::size_t>(next)].position);
            // A NumeroDeVertices of 0 or less yields just the end point, which cannot form a road.
            if (w.positionsBezier.size() < 2) {
                engine::Log::error("waypoint " + std::to_string(i) + ": curve of fewer than 2 points; made straight");
                bezier = false;
            }
        }
        out.emplace_back(w.speed, w.position, w.rotation, next, link(i, w.left, "left"), link(i, w.right, "right"),
                         w.lanes < 1 ? 1 : w.lanes, w.laneDistance, false, w.redLight, w.crossing, w.notSpawner,
                         false, bezier, bezier ? w.positionsBezier : std::vector<glm::vec3>{}, i);
    }
    return out;
}

}  // namespace navigation
