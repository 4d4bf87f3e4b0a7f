/*
 * Turns a chain of waypoint indices into route points and sums their spacing in kilometres;
 * measureRouteKm runs a search and both steps in one call.
 */
#include "navigation/RoutePoints.h"

#include <glm/geometric.hpp>

#include "navigation/RouteSearch.h"

namespace navigation {

void appendRoutePoints(const std::vector<WaypointListItem>& network, const std::vector<int>& chain,
                       std::vector<PathPoint>& out) {
    for (int index : chain) {
        const WaypointListItem& w = network[static_cast<std::size_t>(index)];
        if (w.bezier) {
            // Written as j + 1 < size so that an empty curve adds nothing instead of wrapping
            // below zero.
            for (std::size_t j = 0; j + 1 < w.positionsBezier.size(); ++j) {
                out.emplace_back(w.index, w.speed, w.positionsBezier[j]);
            }
        } else {
            out.emplace_back(w.index, w.speed, w.position);
        }
    }
}

float remainingDistanceKm(const std::vector<PathPoint>& points) {
    float km = 0.0f;
    // Points at 0, 100, 300 and 600 m along a straight road give 0.2 + 0.3 = 0.5 km.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        km += glm::length(points[i + 1].position - points[i].position) / 1000.0f;
    }
    return km;
}

float measureRouteKm(std::vector<WaypointListItem>& network, int start, int end) {
    RouteSearch search(network);
    std::vector<PathPoint> points;
    // An index outside the network gives an empty chain and so 0 km; an unreachable end measures
    // the partial chain.
    appendRoutePoints(network, search.FindPath(start, end), points);
    return remainingDistanceKm(points);
}

}  // namespace navigation
