/*
 * Covers the road network data from curve to route: sampling a Bezier, placing lanes, turning
 * authored waypoints into records, checking them, filling the PathFinder and measuring a route.
 * Most networks come from makeNetwork as positions and links, which keeps the expected distances
 * easy to work out by hand. PathFinder holds its network in static members, so every test that
 * uses them fills them first. Tests that expect a message clear the log before and after.
 */
#include <cstring>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "navigation/LaneGeometry.h"
#include "navigation/NetworkCheck.h"
#include "navigation/NetworkBuilder.h"
#include "navigation/PathFinder.h"
#include "navigation/RoutePoints.h"
#include "navigation/VXBezier.h"
#include "navigation/Waypoint.h"
#include "platform/core/Log.h"

namespace navigation {
namespace {

// Stricter than ==, which takes 0 and -0 as equal. Curve ends have to be exact copies, not merely
// close.
bool sameBits(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(VXBezier, SamplesEndsExactlyAndMidpointOnTheCurve) {
    const glm::vec3 p0(0.1f, 0.2f, 0.3f), p1(10.7f, 0, 1), p2(20, 5.3f, 30.9f), p3(33.3f, 1.1f, 40.7f);
    const auto points = VXBezier::CalculateCubicBezierPoint(10, p0, p1, p2, p3);
    ASSERT_EQ(points.size(), 11u);
    EXPECT_TRUE(sameBits(points.front(), p0));
    EXPECT_TRUE(sameBits(points.back(), p3));
    // Sample 5 of 10 is t = 0.5, where the cubic weights are 1/8, 3/8, 3/8 and 1/8. For x that is
    // 0.0125 + 4.0125 + 7.5 + 4.1625 = 15.6875.
    const glm::vec3 mid = 0.125f * p0 + 0.375f * p1 + 0.375f * p2 + 0.125f * p3;
    EXPECT_NEAR(points[5].x, mid.x, 1e-4f);
    EXPECT_NEAR(points[5].y, mid.y, 1e-4f);
    EXPECT_NEAR(points[5].z, mid.z, 1e-4f);

    // With no segments there is a single sample, and it is the end point, not the start.
    const auto single = VXBezier::CalculateCubicBezierPoint(0, p0, p1, p2, p3);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(sameBits(single[0], p3));
}

TEST(LaneGeometry, LaneOffsetsByCount) {
    struct Case {
        int lanes;
        float laneDistance;
        std::vector<float> expected;
    };
    // Lanes lie evenly about the centre line: the outermost is (lanes - 1) / 2 * laneDistance
    // away, so four lanes 3 m apart start at -4.5. The whole vector is compared, so laneNumbers
    // must also run from left to right.
    const Case cases[] = {
        {1, 3.0f, {0.0f}},
        {2, 2.5f, {-1.25f, 1.25f}},
        {3, 3.0f, {-3.0f, 0.0f, 3.0f}},
        {4, 3.0f, {-4.5f, -1.5f, 1.5f, 4.5f}},
    };
    for (const Case& c : cases) {
        std::vector<float> offsets;
        for (int k : lanes::laneNumbers(c.lanes)) offsets.push_back(lanes::laneOffset(c.lanes, c.laneDistance, k));
        EXPECT_EQ(offsets, c.expected) << c.lanes << " lanes";
    }
}

TEST(LaneGeometry, RightIsHorizontalAndShrinksWithSlope) {
    // Facing +z the right is +x; facing +x it is -z.
    EXPECT_EQ(lanes::rightDirection({0, 0, 0}, {0, 0, 10}), glm::vec3(1, 0, 0));
    EXPECT_EQ(lanes::rightDirection({0, 0, 0}, {10, 0, 0}), glm::vec3(0, 0, -1));
    // On a 45 degree climb the unit direction is (0, 0.707, 0.707). The right vector keeps only
    // its horizontal part and is not scaled back to length 1.
    const glm::vec3 sloped = lanes::rightDirection({0, 0, 0}, {0, 10, 10});
    EXPECT_NEAR(sloped.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(sloped.y, 0.0f);

    WaypointListItem w;
    w.lanes = 2;
    w.laneDistance = 2.5f;
    // Lane -1 is the left one of two: half of 2.5 m to the left of a road facing +z.
    const glm::vec3 left = lanes::lanePosition(w, {0, 0, 10}, -1);
    EXPECT_EQ(left, glm::vec3(-1.25f, 0, 0));
}

TEST(RoutePoints, CurvesContributeAllButTheirLastSample) {
    std::vector<WaypointListItem> network = testing::makeNetwork({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}},
                                                                 {{1}, {2}, {3}, {}});
    // 1 is a curve of 10 segments, 2 a broken curve of one point, 0 is straight with stray samples.
    network[1].bezier = true;
    network[1].positionsBezier = VXBezier::CalculateCubicBezierPoint(10, {0, 0, 100}, {5, 0, 130}, {5, 0, 170}, {0, 0, 200});
    network[2].bezier = true;
    network[2].positionsBezier = {{0, 0, 300}};
    network[0].positionsBezier = {{9, 9, 9}, {8, 8, 8}};

    std::vector<PathPoint> points;
    appendRoutePoints(network, {0, 1, 2, 3}, points);
    // Waypoint 0 gives its position, the curve 10 of its 11 samples, the one-point curve nothing
    // and waypoint 3 its position: 12 points. A curve's last sample is left out because it repeats
    // the next waypoint's position.
    ASSERT_EQ(points.size(), 1u + 10u + 0u + 1u);
    EXPECT_EQ(points[0].position, glm::vec3(0, 0, 0));
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(points[static_cast<std::size_t>(j)].waypointIndex, 1);
    EXPECT_EQ(points[1].waypointSpeed, network[1].speed);
    EXPECT_EQ(points[11].waypointIndex, 3);
}

TEST(RoutePoints, RemainingDistanceSkipsTheFirstSegment) {
    auto at = [](std::vector<float> zs) {
        std::vector<PathPoint> out;
        for (float z : zs) out.emplace_back(0, 0.0f, glm::vec3(0, 0, z));
        return out;
    };
    EXPECT_EQ(remainingDistanceKm(at({})), 0.0f);
    EXPECT_EQ(remainingDistanceKm(at({5})), 0.0f);
    EXPECT_EQ(remainingDistanceKm(at({5, 400})), 0.0f);
    // 5 to 400 is skipped and 400 to 1400 counts, giving 1 km. With fewer than three points
    // nothing is left to count.
    EXPECT_FLOAT_EQ(remainingDistanceKm(at({5, 400, 1400})), 1.0f);
}

TEST(RoutePoints, MeasureRouteCountsLikeTheGarageMenu) {
    // 0 -> 1 (curve of 4 segments) -> 2 -> 3: the first route point's segment is not counted.
    std::vector<WaypointListItem> network =
        testing::makeNetwork({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 500}}, {{1}, {2}, {3}, {}});
    network[1].bezier = true;
    network[1].positionsBezier = VXBezier::CalculateCubicBezierPoint(4, {0, 0, 100}, {0, 0, 125}, {0, 0, 175}, {0, 0, 200});
    // The route is 500 m long. Without the first 100 m there remain 100 m of curve and 300 m of
    // straight, so 0.4 km.
    EXPECT_NEAR(measureRouteKm(network, 0, 3), 0.4f, 1e-5f);
    // The search must not leave its marks in the caller's network.
    for (const WaypointListItem& w : network) EXPECT_FALSE(w.inList);
}

TEST(PathFinder, GetForwardIsTheUnnormalisedLinkOrZero) {
    std::vector<WaypointListItem> list = testing::makeNetwork({{1, 0, 1}, {4, 0, 5}}, {{1}, {}});
    ASSERT_TRUE(PathFinder::fillPath(list));
    // (4 - 1, 0, 5 - 1), of length 5. Callers who need a unit vector have to normalise it and
    // allow for the zero result of a waypoint without next.
    EXPECT_EQ(PathFinder::GetForward(PathFinder::path[0]), glm::vec3(3, 0, 4));
    EXPECT_EQ(PathFinder::GetForward(PathFinder::path[1]), glm::vec3(0));
}

TEST(PathFinder, FillMovesTheListAndASecondFillReplacesIt) {
    std::vector<WaypointListItem> first = testing::makeNetwork({{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}, {{1}, {2}, {}});
    ASSERT_TRUE(PathFinder::fillPath(first));
    EXPECT_TRUE(first.empty());
    // Index 2 is valid in the first network but beyond the end of the second, which has two
    // entries.
    PathFinder::lastWaypoint = 2;

    std::vector<WaypointListItem> second = testing::makeNetwork({{7, 0, 7}, {8, 0, 8}}, {{1}, {}});
    ASSERT_TRUE(PathFinder::fillPath(second));
    ASSERT_EQ(PathFinder::path.size(), 2u);
    EXPECT_EQ(PathFinder::path[0].position, glm::vec3(7, 0, 7));
    EXPECT_EQ(PathFinder::lastWaypoint, -1) << "an entry of the old network must not survive";
}

TEST(PathFinder, FillRefusesABrokenNetworkAndKeepsIt) {
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    engine::Log::clear();
    std::vector<WaypointListItem> list = testing::makeNetwork({{0, 0, 0}, {0, 0, 5}}, {{5}, {}});
    EXPECT_FALSE(PathFinder::fillPath(list));
    // A refused fill must leave path empty, whatever an earlier test put there, while the caller
    // keeps its own list.
    EXPECT_TRUE(PathFinder::path.empty());
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(engine::Log::contains("waypoint 0: next 5"));
    engine::Log::clear();
}

TEST(Waypoint, HandlesFollowTheHolderAndTheCurveEndsOnNext) {
    std::vector<Waypoint> authoring(2);
    authoring[0].position = {0, 0, 0};
    authoring[0].next = 1;
    authoring[0].bezier = true;
    authoring[0].positionV1 = {0, 0, 10};
    authoring[0].positionV2 = {0, 0, -10};
    // Outside the container the handles are turned by holderRotation; the corrected handles are
    // written back into the authoring list.
    authoring[0].underWaypointsContainer = false;
    authoring[0].holderRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    authoring[1].position = {30.3f, 0, 20.7f};

    const std::vector<WaypointListItem> records = buildWaypointList(authoring);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NEAR(authoring[0].correctedV1.x, 10.0f, 1e-5f);  // +z turned 90 degrees about y
    EXPECT_NEAR(authoring[0].correctedV1.z, 0.0f, 1e-5f);
    ASSERT_EQ(records[0].positionsBezier.size(), 11u);
    // checkNetwork compares the curve's end with the next waypoint, so the builder has to end the
    // curve exactly there.
    EXPECT_TRUE(sameBits(records[0].positionsBezier.back(), records[1].position));
    EXPECT_EQ(records[1].index, 1);
    std::string error;
    EXPECT_TRUE(checkNetwork(records, error)) << error;
}

TEST(Waypoint, ContainerHandlesAreCopiedOnlyInEditMode) {
    Waypoint w;
    w.positionV1 = {1, 2, 3};
    correctHandles(w);
    EXPECT_EQ(w.correctedV1, glm::vec3(1, 2, 3));
    // With edit mode off, correctHandles leaves the corrected handles alone, so the new positionV1
    // has no effect.
    w.editMode = false;
    w.positionV1 = {9, 9, 9};
    correctHandles(w);
    EXPECT_EQ(w.correctedV1, glm::vec3(1, 2, 3)) << "edit mode off keeps the last handles";
}

TEST(Waypoint, CurveWithoutNextIsBuiltStraight) {
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    engine::Log::clear();
    std::vector<Waypoint> authoring(1);
    authoring[0].bezier = true;
    const auto records = buildWaypointList(authoring);
    // A curve needs a next waypoint to end on. Without one the record falls back to a straight
    // piece, and the log says so.
    EXPECT_FALSE(records[0].bezier);
    EXPECT_TRUE(engine::Log::contains("curve without next"));
    engine::Log::clear();
}

}  // namespace
}  // namespace navigation
