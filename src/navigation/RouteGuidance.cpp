#include "navigation/RouteGuidance.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "navigation/RoutePoints.h"
#include "platform/core/Log.h"

namespace navigation {
namespace {

// Angle between two directions in degrees; 0 when either has no length.
float angleDegrees(glm::vec3 a, glm::vec3 b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    const float c = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

glm::vec3 normalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

float squaredDistance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void RouteGuidance::RecalculateRoute(const TruckPose& truck, glm::vec3 worldOffset) {
    PathFinder& finder = *finder_;
    const std::vector<WaypointListItem>& path = PathFinder::path;
    if (path.empty()) {
        engine::Log::error("route guidance: no road network loaded");
        return;
    }
    finder.calculatingRoute = true;
    ++routeComputations_;

    if (!initialized) {
        finder.finalPath = finder.FindPath(finder.start, finder.end);
        finder.CalculateCorrectedPath();
        PathShift(true, false, truck, worldOffset);
        initialized = true;
        return;
    }

    // Nearest waypoint the truck is not driving against; ties keep the lower index, 0 is the fallback.
    const std::vector<RouteSearch::CompactWaypoint>& waypoints = finder.search().compactNetwork();
    int best = 0;
    float bestDistance = squaredDistance(truck.position, waypoints[0].position - worldOffset);
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const RouteSearch::CompactWaypoint& w = waypoints[i];
        const int next = w.links[0];
        if (next == -1) continue;
        const float d = squaredDistance(truck.position, w.position - worldOffset);
        if (d < bestDistance &&
            angleDegrees(truck.forward, waypoints[static_cast<std::size_t>(next)].position - w.position) < 90.0f) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }

    const glm::vec3 toBest = path[static_cast<std::size_t>(best)].position - worldOffset - truck.position;
    if (glm::dot(truck.forward, toBest) < 0.0f) {
        // Behind the truck: start past a curve rather than on its first sample.
        if (path[static_cast<std::size_t>(best)].bezier) best = path[static_cast<std::size_t>(best)].next;
        finder.finalPath = finder.FindPath(best, finder.end);
        finder.CalculateCorrectedPath();
        PathShift(false, true, truck, worldOffset);
    } else {
        finder.finalPath = finder.FindPath(best, finder.end);
        finder.CalculateCorrectedPath();
        PathShift(true, false, truck, worldOffset);
    }
}

void RouteGuidance::CheckNextPosition(const TruckPose& truck, glm::vec3 worldOffset) {
    PathFinder& finder = *finder_;
    // Both tests use the distance of the previous frame (or the one a shift just measured).
    if (distance > maxDistance + kStrayDistance && !finder.calculatingRoute) RecalculateRoute(truck, worldOffset);
    if (distance <= kReachDistance && finder.correctedPath.size() >= 2) PathShift(false, false, truck, worldOffset);
    if (finder.correctedPath.empty()) return;

    const glm::vec3 first = finder.correctedPath.front().position;
    distance = glm::length(truck.position - (first - worldOffset));

    // The line start slides from the point passed towards the next one as the truck closes in. The
    // slide only shows beyond the reach distance, which needs maxDistance above it; skipping the
    // other cases keeps a zero or negative divisor out of lineRendererStart.
    if (maxDistance - distance > 0.0f && maxDistance - kReachDistance > 0.0f) {
        const float k = (maxDistance - distance) / (maxDistance - kReachDistance);
        lineRendererStart = lastPoint + normalizedOrZero(first - lastPoint) * (k * fromToMagnitude) +
                            glm::vec3(0.0f, lineHeight, 0.0f);
        if (distance > kReachDistance) {
            minimapPoints.front() = lineRendererStart;
            if (!linePoints_.empty()) {
                linePoints_.front() = lineRendererStart;
                ++lineRevision_;
            }
        }
    }
}

void RouteGuidance::PathShift(bool first, bool behind, const TruckPose& truck, glm::vec3 worldOffset) {
    std::vector<PathPoint>& route = finder_->correctedPath;
    _TotalDistance = 0.0f;
    if (route.empty()) {
        // Only a broken network gets here (no start waypoint, or a start curve without samples).
        engine::Log::warning("route guidance: the route has no points");
        distance = 0.0f;
        maxDistance = 0.0f;  // nothing to stray from: no re-route every frame
        minimapPoints.clear();
        lineRendererPoints.clear();
        linePoints_.clear();
        ++lineRevision_;
        return;
    }
    // A re-route behind the truck that yields a single point would drop the only point. Keep it as a
    // new route ahead instead (measured from the truck, not from itself), so readers always have a
    // first route point and the stray test does not fire every frame against a zero maxDistance.
    if (!first && route.size() == 1) {
        first = true;
        behind = false;
    }

    lastPoint = route.front().position;
    PathFinder::lastWaypoint = route.front().waypointIndex;
    if (!first) {
        route.erase(route.begin());
        fromToMagnitude = glm::length(route.front().position - lastPoint);
    }
    const glm::vec3 next = route.front().position - worldOffset;
    const glm::vec3 reference = behind ? lastPoint - worldOffset : truck.position;
    maxDistance = glm::length(next - reference);
    distance = glm::length(next - truck.position);

    minimapPoints.clear();
    minimapPoints.push_back(lastPoint);
    for (const PathPoint& p : route) minimapPoints.push_back(p.position);

    _TotalDistance = remainingDistanceKm(route);

    const glm::vec3 raise(0.0f, lineHeight, 0.0f);
    lineRendererPoints.clear();
    lineRendererPoints.push_back(lastPoint + raise);
    const std::size_t shown = std::min(route.size(), kLineRoutePoints);
    for (std::size_t i = 0; i < shown; ++i) lineRendererPoints.push_back(route[i].position + raise);

    linePoints_.assign(lineRendererPoints.begin(), lineRendererPoints.end());
    ++lineRevision_;
}

}  // namespace navigation
