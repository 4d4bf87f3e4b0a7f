// Route search on generated road grids: our heap open list against the plain linear scan, on the same
// inputs in the same run, plus the cost of one guidance frame. Ends with one JSON line of figures.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "navigation/PathFinder.h"
#include "navigation/RouteGuidance.h"
#include "navigation/RouteSearch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/LineDrawer.h"

using namespace navigation;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A road grid of width x height waypoints about 50 m apart (integer jitter, so costs vary but ties
// still occur). Rows run alternately east and west through `next`; every waypoint also links north
// (`right`) and south (`left`), so each waypoint reaches every other one. Indices run along the rows,
// so road neighbours have nearby indices as the traffic spawner expects.
std::vector<WaypointListItem> roadGrid(int width, int height, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> jitter(-6, 6);
    std::vector<WaypointListItem> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int z = 0; z < height; ++z) {
        for (int x = 0; x < width; ++x) {
            const int i = z * width + x;
            WaypointListItem& w = out[static_cast<std::size_t>(i)];
            w.index = i;
            w.speed = 80.0f;
            w.position = glm::vec3(static_cast<float>(50 * x + jitter(rng)), 0.0f, static_cast<float>(50 * z + jitter(rng)));
            const bool east = z % 2 == 0;
            if (east && x + 1 < width) w.next = i + 1;
            if (!east && x > 0) w.next = i - 1;
            if (z + 1 < height) w.right = i + width;
            if (z > 0) w.left = i - width;
        }
    }
    return out;
}

struct Comparison {
    double linearMs = 0;
    double oursMs = 0;
    bool identical = false;
    std::size_t expanded = 0;
    std::size_t routeLength = 0;
};

std::vector<int> closeOrder(const RouteSearch& search) {
    std::vector<int> out;
    out.reserve(search.closeList().size());
    for (int n : search.closeList()) out.push_back(search.nodes()[static_cast<std::size_t>(n)].waypointReference);
    return out;
}

Comparison compare(std::vector<WaypointListItem>& network, int start, int end, int oursRepeats) {
    Comparison c;
    RouteSearch linear(network, OpenListKind::LinearScan);
    RouteSearch ours(network, OpenListKind::Heap);

    auto t0 = Clock::now();
    const std::vector<int> linearRoute = linear.FindPath(start, end);
    c.linearMs = msSince(t0);

    std::vector<int> oursRoute;
    ours.FindPath(start, end, oursRoute);  // warm-up: storage grows once
    c.oursMs = 1e300;
    for (int r = 0; r < oursRepeats; ++r) {
        t0 = Clock::now();
        ours.FindPath(start, end, oursRoute);
        c.oursMs = std::min(c.oursMs, msSince(t0));
    }
    c.identical = linearRoute == oursRoute && closeOrder(linear) == closeOrder(ours) &&
                  linear.pathFound() == ours.pathFound();
    c.expanded = ours.closeList().size();
    c.routeLength = oursRoute.size();
    return c;
}

// Drives a truck along the route and times update() per frame, advances included.
double guidanceFrameUs(std::vector<WaypointListItem>& network, int start, int end, double& rerouteMs) {
    std::vector<WaypointListItem> list = network;
    PathFinder::fillPath(list);
    PathFinder finder;
    RouteGuidance guidance(finder);
    guidance.lineHeight = 0.3f;
    finder.start = start;
    finder.end = end;
    TruckPose truck;
    truck.position = PathFinder::path[static_cast<std::size_t>(start)].position;
    const glm::vec3 offset(0.0f);
    guidance.RecalculateRoute(truck, offset);

    const int frames = 20000;
    const float step = 1.5f;  // 90 km/h at 60 frames a second
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        const glm::vec3 target = finder.correctedPath.front().position - offset;
        const glm::vec3 to = target - truck.position;
        const float length = glm::length(to);
        if (length > 0.0f) {
            truck.forward = to / length;
            truck.position += truck.forward * std::min(step, length);
        }
        guidance.update(truck, offset);
    }
    const double frameUs = msSince(t0) * 1000.0 / frames;

    // One re-route from where the truck is (nearest-waypoint scan plus a search to the end).
    t0 = Clock::now();
    guidance.RecalculateRoute(truck, offset);
    rerouteMs = msSince(t0);
    return frameUs;
}

// The scene component's own frame (check plus handing the line to its drawer) on a truck object.
double componentFrameUs(const std::vector<WaypointListItem>& network, int start, int end) {
    engine::Engine engine;
    engine::World& world = engine.world();
    world.beginCreation();
    engine::GameObject* object = world.createObject("PathFinder");
    auto* finder = object->addComponent<PathFinder>();
    finder->waypointList = network;
    world.createObject("LineRenderer", &object->transform())->addComponent<engine::LineDrawer>();
    world.endCreation();
    engine::GameObject* truck = world.createObject("Truck");
    truck->transform().setPosition(PathFinder::path[static_cast<std::size_t>(start)].position);
    finder->beginMission(start, end, truck);

    const int frames = 20000;
    const float step = 1.5f;
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        const glm::vec3 to = finder->correctedPath.front().position - truck->transform().position();
        const float length = glm::length(to);
        if (length > 0.0f) {
            truck->transform().setRotation(engine::math::lookRotation(to / length));
            truck->transform().setPosition(truck->transform().position() + to / length * std::min(step, length));
        }
        finder->update();
        finder->lateUpdate();
    }
    return msSince(t0) * 1000.0 / frames;
}

}  // namespace

int main() {
    engine::Log::setPrintLevel(engine::LogLevel::Warning);

    // 100 000 waypoints: the whole grid, corner to corner.
    std::vector<WaypointListItem> grid100k = roadGrid(316, 317, 100u);
    const int end100k = static_cast<int>(grid100k.size()) - 1;
    const Comparison c100k = compare(grid100k, 0, end100k, 5);
    std::printf("100k waypoints, corner to corner: linear %.1f ms, ours %.2f ms, ratio %.1f, expanded %zu, route %zu, %s\n",
                c100k.linearMs, c100k.oursMs, c100k.linearMs / c100k.oursMs, c100k.expanded, c100k.routeLength,
                c100k.identical ? "identical" : "DIFFERENT");

    // 1 000 000 waypoints, corner to corner as well: the whole grid is expanded. The linear scan stays
    // near a second or two here because a grid's open list is only its frontier (a few thousand
    // nodes), so the run needs no cap.
    const int width1m = 1000;
    std::vector<WaypointListItem> grid1m = roadGrid(width1m, 1000, 1000u);
    const int start1m = 0;
    const int end1m = static_cast<int>(grid1m.size()) - 1;
    const Comparison c1m = compare(grid1m, start1m, end1m, 3);
    std::printf("1M waypoints, corner to corner: linear %.1f ms, ours %.2f ms, ratio %.1f, expanded %zu, route %zu, %s\n",
                c1m.linearMs, c1m.oursMs, c1m.linearMs / c1m.oursMs, c1m.expanded, c1m.routeLength,
                c1m.identical ? "identical" : "DIFFERENT");

    double reroute100kMs = 0;
    const double frame100kUs = guidanceFrameUs(grid100k, 0, end100k, reroute100kMs);
    double reroute1mMs = 0;
    const double frame1mUs = guidanceFrameUs(grid1m, start1m, end1m, reroute1mMs);
    std::printf("guidance frame: %.3f us (100k network), %.3f us (1M network); re-route %.1f ms (100k), %.1f ms (1M)\n",
                frame100kUs, frame1mUs, reroute100kMs, reroute1mMs);
    const double component100kUs = componentFrameUs(grid100k, 0, end100k);
    std::printf("route finder component frame: %.3f us (100k network)\n", component100kUs);

    const bool identical = c100k.identical && c1m.identical;
    std::printf("{\"linear_ms_100k\":%.3f,\"ours_ms_100k\":%.3f,\"ratio_100k\":%.2f,"
                "\"linear_ms_1m\":%.3f,\"ours_ms_1m\":%.3f,\"ratio_1m\":%.2f,\"identical\":%s,"
                "\"expanded_100k\":%zu,\"expanded_1m\":%zu,"
                "\"guidance_frame_us_100k\":%.3f,\"guidance_frame_us_1m\":%.3f,"
                "\"reroute_ms_100k\":%.3f,\"reroute_ms_1m\":%.3f,\"component_frame_us_100k\":%.3f}\n",
                c100k.linearMs, c100k.oursMs, c100k.linearMs / c100k.oursMs, c1m.linearMs, c1m.oursMs,
                c1m.linearMs / c1m.oursMs, identical ? "true" : "false", c100k.expanded, c1m.expanded,
                frame100kUs, frame1mUs, reroute100kMs, reroute1mMs, component100kUs);
    return identical ? 0 : 1;
}
