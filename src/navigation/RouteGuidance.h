#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace navigation {

class PathFinder;

// Where the guided truck is, in the scene frame (stored position minus the world offset).
struct TruckPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

// GPS guidance over a PathFinder's route: consumes route points as the truck passes them, re-routes when
// it strays, and keeps the minimap list, the route line and the remaining distance up to date. Plain
// logic: the caller passes the truck pose and the world offset each call and hands linePoints() to its
// line drawer whenever lineRevision() changes.
class RouteGuidance {
public:
    static constexpr float kReachDistance = 10.0f;   // metres to a route point that count as passing it
    static constexpr float kStrayDistance = 100.0f;  // metres beyond maxDistance that trigger a re-route
    static constexpr std::size_t kLineRoutePoints = 20;

    explicit RouteGuidance(PathFinder& finder) : finder_(&finder) {}

    float lineHeight = 0.0f;  // metres the line floats above the route points
    bool initialized = false;
    glm::vec3 lastPoint{0.0f};          // route point passed last, stored frame
    glm::vec3 lineRendererStart{0.0f};  // stored frame, lineHeight included
    float fromToMagnitude = 0.0f;
    float maxDistance = 0.0f;
    float distance = 0.0f;
    float _TotalDistance = 0.0f;        // km
    std::vector<glm::vec3> minimapPoints;       // lastPoint then every route point, stored frame
    std::vector<glm::vec3> lineRendererPoints;  // lastPoint and up to 20 route points, raised

    // Computes the route: from `start` the first time after a mission set-up (initialized cleared),
    // otherwise from the waypoint nearest the truck that it is not driving against.
    void RecalculateRoute(const TruckPose& truck, glm::vec3 worldOffset);
    // The per-frame check; update() runs it while initialized.
    void CheckNextPosition(const TruckPose& truck, glm::vec3 worldOffset);
    void update(const TruckPose& truck, glm::vec3 worldOffset) {
        if (initialized) CheckNextPosition(truck, worldOffset);
    }
    // Starts a new leg: optionally drops the first route point, remeasures and rebuilds the lists.
    void PathShift(bool first, bool behind, const TruckPose& truck, glm::vec3 worldOffset);

    // The line drawer's points (stored frame): lineRendererPoints as last handed over, point 0 sliding.
    const std::vector<glm::vec3>& linePoints() const { return linePoints_; }
    std::uint64_t lineRevision() const { return lineRevision_; }
    // How many route computations ran; lets callers and tests see re-routes.
    int routeComputations() const { return routeComputations_; }

private:
    PathFinder* finder_;
    std::vector<glm::vec3> linePoints_;
    std::uint64_t lineRevision_ = 0;
    int routeComputations_ = 0;
};

}  // namespace navigation

// PathFinder owns a RouteGuidance by value, so it is defined after it; includers get both.
#include "navigation/PathFinder.h"
