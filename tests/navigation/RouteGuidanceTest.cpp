/*
 * Tests the route guidance directly, without engine, scene or renderer. A test loads a network
 * into the static PathFinder::path, sets the truck pose, starts a mission and then calls update
 * once per frame with the pose and the world offset as plain arguments. Results are read from the
 * finder, which holds the remaining route, and from the guidance, which holds the line, the
 * minimap points and the distances. Truck positions are in the scene frame, waypoints and line
 * points in the stored frame.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "navigation/NetworkBuilder.h"
#include "navigation/RouteGuidance.h"
#include "navigation/VXBezier.h"
#include "platform/core/Log.h"

namespace navigation {
namespace {

using testing::Link;

// A straight chain of waypoints 0 -> 1 -> ... along the given positions, loaded as the game network.
class GuidanceTest : public ::testing::Test {
protected:
    // This turns off printing alone; messages are still recorded, and Log::contains can find them.
    void SetUp() override { engine::Log::setPrintLevel(engine::LogLevel::Off); }

    // An empty link list means a straight chain. Links given by the caller are used as they are,
    // one per position.
    void load(const std::vector<glm::vec3>& positions, std::vector<Link> links = {}) {
        if (links.empty()) {
            for (std::size_t i = 0; i < positions.size(); ++i) {
                links.push_back(Link{i + 1 < positions.size() ? static_cast<int>(i) + 1 : -1});
            }
        }
        std::vector<WaypointListItem> list = testing::makeNetwork(positions, links);
        ASSERT_TRUE(PathFinder::fillPath(list));
    }

    // For networks whose waypoints were edited after building, for instance to add a curve.
    void loadNetwork(std::vector<WaypointListItem> list) { ASSERT_TRUE(PathFinder::fillPath(list)); }

    void startMission(int start, int end) {
        finder.start = start;
        finder.end = end;
        // With this flag cleared, the route runs from start to end as set above. Tests that call
        // RecalculateRoute again without clearing it get a start chosen from the truck's pose
        // instead.
        guidance.initialized = false;
        guidance.RecalculateRoute(truck, offset);
    }

    void frame() { guidance.update(truck, offset); }

    PathFinder finder;
    // Bound to the finder above, so the two share one route and the finder must be declared first.
    RouteGuidance guidance{finder};
    TruckPose truck;
    glm::vec3 offset{0.0f};
};

TEST_F(GuidanceTest, RoutesOfOneTwoAndThreePoints) {
    struct Case {
        int points;
        float totalKm;
    };
    // The total leaves out the leg between the first two points. With three points the 100 m leg
    // is not counted and the 250 m leg is, which gives 0.25 km; with two points nothing remains to
    // count.
    const Case cases[] = {{1, 0.0f}, {2, 0.0f}, {3, 0.25f}};
    for (const Case& c : cases) {
        const std::vector<glm::vec3> all = {{0, 0, 0}, {0, 0, 100}, {0, 0, 350}};
        load(std::vector<glm::vec3>(all.begin(), all.begin() + c.points));
        guidance.lineHeight = 0.5f;
        truck.position = {0, 0, -50};
        startMission(0, c.points - 1);
        ASSERT_EQ(finder.correctedPath.size(), static_cast<std::size_t>(c.points)) << c.points;
        EXPECT_FLOAT_EQ(guidance._TotalDistance, c.totalKm) << c.points << " points";
        // The first waypoint appears twice, once as the start of the line and once as the first
        // route point, hence the + 1.
        ASSERT_EQ(guidance.minimapPoints.size(), static_cast<std::size_t>(c.points) + 1) << c.points;
        EXPECT_EQ(guidance.minimapPoints[0], all[0]) << "the line starts at the first point itself";
        ASSERT_EQ(guidance.linePoints().size(), static_cast<std::size_t>(c.points) + 1);
        // Line points are raised by lineHeight, while the minimap start checked above stays at the
        // waypoint's own height.
        EXPECT_EQ(guidance.linePoints().back(), all[static_cast<std::size_t>(c.points) - 1] + glm::vec3(0, 0.5f, 0));
        EXPECT_EQ(PathFinder::lastWaypoint, 0);
    }
}

TEST_F(GuidanceTest, LineHoldsAtMost21PointsAndTheMinimapAll) {
    std::vector<glm::vec3> positions;
    for (int i = 0; i < 30; ++i) positions.push_back({0, 0, 20.0f * static_cast<float>(i)});
    load(positions);
    guidance.lineHeight = 2.0f;
    truck.position = {0, 0, -15};
    startMission(0, 29);
    EXPECT_EQ(guidance.linePoints().size(), 21u);
    EXPECT_EQ(guidance.lineRendererPoints.size(), 21u);
    EXPECT_EQ(guidance.minimapPoints.size(), 31u);
    // Index 0 is the start of the line, so index 20 is the twentieth waypoint, at z = 380.
    EXPECT_EQ(guidance.linePoints()[20], positions[19] + glm::vec3(0, 2, 0));

    // Drive to the end: the line shrinks only once fewer than 20 points remain.
    for (int step = 0; step < 700; ++step) {
        // The truck ends at z = 685, 105 m past the last point at z = 580. Waypoint 28 is passed
        // at z = 550 with 30 m to go, so the excess over maxDistance reaches 75 m and stays below
        // the limit for a re-route.
        truck.position.z += 1.0f;
        frame();
        const std::size_t remaining = finder.correctedPath.size();
        ASSERT_GE(remaining, 1u);
        EXPECT_EQ(guidance.linePoints().size(), std::min<std::size_t>(remaining, 20) + 1);
        EXPECT_EQ(guidance.minimapPoints.size(), remaining + 1);
    }
    EXPECT_EQ(finder.correctedPath.size(), 1u) << "the last point is never consumed";
    EXPECT_EQ(finder.correctedPath[0].waypointIndex, 29);
    EXPECT_EQ(PathFinder::lastWaypoint, 28);
    EXPECT_EQ(guidance.routeComputations(), 1) << "driving the route never re-routes";
}

TEST_F(GuidanceTest, LineStartSlidesTowardsTheNextPoint) {
    // Either world offset: distances are taken in the scene, the line stays in the stored frame.
    for (glm::vec3 worldOffset : {glm::vec3(0.0f), glm::vec3(900.0f, 0.0f, -2100.0f)}) {
        // startMission and frame pass this member on, so the truck positions below stay the same
        // for both offsets.
        offset = worldOffset;
        const glm::vec3 o = worldOffset;
        load({o + glm::vec3(0, 0, 0), o + glm::vec3(0, 0, 50), o + glm::vec3(0, 0, 200)});
        guidance.lineHeight = 0.5f;
        truck.position = {0, 0, -10};  // scene frame: 10 m before the first point
        startMission(0, 2);
        frame();  // within 10 m: advance, maxDistance 60 and fromToMagnitude 50
        ASSERT_EQ(finder.correctedPath.size(), 2u);
        EXPECT_FLOAT_EQ(guidance.maxDistance, 60.0f);
        EXPECT_FLOAT_EQ(guidance.fromToMagnitude, 50.0f);

        truck.position = {0, 0, 15};  // 35 m to go: k = 25 / 50
        frame();
        // Halfway along the 50 m leg that starts at z = 0, in the stored frame and raised by
        // lineHeight.
        const glm::vec3 expected = o + glm::vec3(0, 0.5f, 25);
        EXPECT_NEAR(glm::length(guidance.lineRendererStart - expected), 0.0f, 1e-3f);
        // The sliding start is replaced in linePoints and minimapPoints, but not in
        // lineRendererPoints.
        EXPECT_EQ(guidance.linePoints()[0], guidance.lineRendererStart);
        EXPECT_EQ(guidance.minimapPoints[0], guidance.lineRendererStart);
        EXPECT_EQ(guidance.lineRendererPoints[0], o + glm::vec3(0, 0.5f, 0)) << "the handed-over list stays put";
    }
}

TEST_F(GuidanceTest, StrayingRerouteAt101MetresNotAt100) {
    load({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
    truck.position = {0, 0, 0};
    startMission(0, 2);
    frame();  // at the first point: advance, maxDistance 100
    ASSERT_FLOAT_EQ(guidance.maxDistance, 100.0f);

    truck.position = {0, 0, -100};  // 200 m from the next point: 100 beyond maxDistance
    for (int i = 0; i < 5; ++i) frame();
    // The excess has to be greater than 100 m; exactly 100 is still tolerated.
    EXPECT_EQ(guidance.routeComputations(), 1);

    truck.position = {0, 0, -101};
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(guidance.routeComputations(), 2) << "exactly one re-route";
    EXPECT_EQ(finder.finalPath.front(), 0);
    // The new route starts at waypoint 0, 101 m from the truck. Since maxDistance is measured
    // afresh, the excess drops to zero and the remaining frames do not re-route again.
    EXPECT_FLOAT_EQ(guidance.maxDistance, 101.0f);
}

TEST_F(GuidanceTest, NoRerouteWhileOneIsRunning) {
    load({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
    startMission(0, 2);
    frame();
    truck.position = {0, 0, -500};
    // The truck is now 500 m beyond maxDistance, yet this first frame after the jump does not
    // re-route, as the final count of 1 shows. The flag is set before the next frame.
    frame();
    finder.calculatingRoute = true;
    frame();
    EXPECT_EQ(guidance.routeComputations(), 1);
}

TEST_F(GuidanceTest, RerouteBehindOnACurveStartBeginsAfterTheCurve) {
    std::vector<WaypointListItem> list =
        testing::makeNetwork({{0, 0, 0}, {0, 0, 100}, {20, 0, 200}, {20, 0, 300}}, {{1}, {2}, {3}, {}});
    // The curve starts at waypoint 1 and ends on waypoint 2, so a truck just past waypoint 1 is
    // already on it.
    list[1].bezier = true;
    list[1].positionsBezier = VXBezier::CalculateCubicBezierPoint(10, list[1].position, {0, 0, 140}, {20, 0, 160},
                                                                  list[2].position);
    loadNetwork(std::move(list));
    truck.position = {0, 0, -20};
    startMission(0, 3);

    truck.position = {0, 0, 105};  // just past the curve start, still facing +z
    guidance.RecalculateRoute(truck, offset);
    // Waypoint 1 is the nearest, 5 m away, but it lies behind the truck and starts a curve, so the
    // route begins where the curve ends.
    EXPECT_EQ(finder.finalPath, (std::vector<int>{2, 3}));
    EXPECT_EQ(PathFinder::lastWaypoint, 2) << "the point behind is dropped and becomes the last point";
    ASSERT_EQ(finder.correctedPath.size(), 1u);
    EXPECT_EQ(finder.correctedPath[0].waypointIndex, 3);
    EXPECT_EQ(guidance.lastPoint, glm::vec3(20, 0, 200));
    // From waypoint 2 to waypoint 3 it is 100 m; measured from the truck it would be about 196 m
    // to waypoint 2 alone.
    EXPECT_FLOAT_EQ(guidance.maxDistance, 100.0f) << "measured from the point behind";
}

TEST_F(GuidanceTest, SinglePointRouteBehindKeepsItsPoint) {
    // Waypoint 0 has no links and is the fallback start; it lies behind the truck.
    load({{0, 0, 0}, {0, 0, 500}, {0, 0, 600}}, {{-1}, {2}, {-1}});
    truck.position = {0, 0, 450};
    // A normal mission first, so that the second computation is a re-route with the goal already
    // set.
    startMission(1, 2);
    truck.position = {0, 0, 5};
    guidance.RecalculateRoute(truck, offset);
    ASSERT_EQ(finder.finalPath, (std::vector<int>{0}));
    // The point behind the truck is dropped from longer routes, but here that would leave the
    // route empty.
    ASSERT_EQ(finder.correctedPath.size(), 1u);
    EXPECT_EQ(guidance.minimapPoints.size(), 2u);
    EXPECT_FLOAT_EQ(guidance.maxDistance, 5.0f) << "measured from the truck, so the stray test does not fire";
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(guidance.routeComputations(), 2);
    EXPECT_EQ(finder.correctedPath.size(), 1u);
}

TEST_F(GuidanceTest, RerouteSkipsWaypointsThatPointAgainstTheTruck) {
    // Two carriageways side by side; the nearer one (3..5) runs the other way.
    load({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {4, 0, 200}, {4, 0, 100}, {4, 0, 0}},
         {{1}, {2}, {-1}, {4}, {5}, {-1}});
    startMission(0, 2);
    truck.position = {3, 0, 80};
    guidance.RecalculateRoute(truck, offset);
    // Waypoint 4 is slightly nearer than waypoint 1, about 20.02 m against 20.22 m, but its link
    // leads towards -z while the truck faces +z.
    EXPECT_EQ(finder.finalPath.front(), 1);
}

TEST_F(GuidanceTest, MissionOutsideTheNetworkLogsAndKeepsRunning) {
    // The log is shared between tests, so older messages must go before the check below.
    engine::Log::clear();
    load({{0, 0, 0}, {0, 0, 100}});
    startMission(0, 42);
    EXPECT_TRUE(engine::Log::contains("waypoint 42"));
    EXPECT_TRUE(finder.correctedPath.empty());
    truck.position = {0, 0, -1000};
    for (int i = 0; i < 10; ++i) frame();
    // The failed attempt counts as the one computation. With an empty route there is nothing to
    // stray from, so the distant truck triggers no other.
    EXPECT_EQ(guidance.routeComputations(), 1);
    engine::Log::clear();
}

}  // namespace
}  // namespace navigation
