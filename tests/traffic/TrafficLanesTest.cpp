/*
 * Checks the lane arithmetic and the footprint overlap as plain functions, with no engine or
 * scene. Negative lanes lie left of the line and positive ones right, and lane 0 is the centre of
 * an odd count. Each test walks a table of cases and names the failing row. Random choices are
 * drawn many times and compared as sets, so a missing lane fails as surely as a forbidden one.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Random.h"
#include "traffic/Footprint.h"
#include "traffic/TrafficLanes.h"

using navigation::WaypointListItem;
using traffic::Turn;

namespace {

// On odd counts the offset is lane times distance. On even counts the line runs between two lanes,
// so the offset is half a distance less: lane 2 of four at 3 m lies at 1.5 * 3 = 4.5 m.
TEST(TrafficLanes, LanePositionsSitBesideTheLine) {
    struct Case {
        int lanes;
        float laneDistance;
        std::vector<int> lane;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {1, 3.5f, {0}, {0.0f}},
        {2, 2.5f, {-1, 1}, {-1.25f, 1.25f}},
        {3, 3.0f, {-1, 0, 1}, {-3.0f, 0.0f, 3.0f}},
        {4, 3.0f, {-2, -1, 1, 2}, {-4.5f, -1.5f, 1.5f, 4.5f}},
        {4, 3.0f, {0}, {-1.5f}},  // no centre lane on an even count: lane 0 lies where -1 does
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.lane.size(); ++i)
            EXPECT_FLOAT_EQ(traffic::lanePosition(c.lane[i], c.lanes, c.laneDistance), c.expected[i])
                << c.lanes << " lanes, lane " << c.lane[i];
}

// Every lane a draw can give, over many draws.
template <class Draw> std::set<int> outcomes(Draw draw) {
    // The fixed seed makes a run repeatable, and one generator serves the whole series so that the
    // draws differ. Between two equally likely lanes, 400 draws would practically never miss one.
    engine::Random random(5);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(draw(random));
    return seen;
}

// A change moves to a neighbouring lane and never off the road. With two lanes the neighbour of 1
// is -1, as there is no lane 0 between them.
TEST(TrafficLanes, LaneChangeTargets) {
    struct Case {
        int lanes, lane;
        std::set<int> expected;
    };
    const Case cases[] = {
        {2, 1, {-1}},      // outer lane of two: across the line
        {2, -1, {1}},
        {3, 0, {-1, 1}},   // the middle lane: either way
        {3, 1, {0}},       // outer lane of three: inwards
        {4, 1, {0, 2}},    // inner lane of four: either way (0 lies where -1 does)
        {4, 2, {1}},
        {4, -2, {-1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcomes([&](engine::Random& r) { return traffic::laneChangeTarget(c.lane, c.lanes, r); }), c.expected)
            << c.lanes << " lanes from lane " << c.lane;
}

// From lane 0 any lane of the new road may come up. Three lanes are not symmetric: lane 1 may draw
// 0 or 1, while lane -1 stays where it is. On a single lane the result is 0 whatever the old lane
// was.
TEST(TrafficLanes, NewRoadLaneDrawKeepsTheSide) {
    struct Case {
        int lanes, lane;
        std::set<int> expected;
    };
    const Case cases[] = {
        {3, 1, {0, 1}}, {3, -1, {-1}}, {3, 0, {-1, 0, 1}},
        {4, 1, {1, 2}}, {4, -1, {-2, -1}}, {4, 0, {-2, -1, 1, 2}},
        {2, 0, {-1, 1}}, {1, 1, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcomes([&](engine::Random& r) { return traffic::drawLane(c.lane, c.lanes, r); }), c.expected)
            << c.lanes << " lanes from lane " << c.lane;
}

TEST(TrafficLanes, TurnsAllowedByLane) {
    // Mind the order: the links are given as next, right, left, while the expected flags below run
    // straight, left, right.
    auto road = [](int lanes, int next, int right, int left) {
        WaypointListItem w;
        w.lanes = lanes;
        w.next = next;
        w.right = right;
        w.left = left;
        return w;
    };
    struct Case {
        const char* name;
        WaypointListItem w;
        int lane;
        bool straight, left, right;
    };
    // An outer lane may turn to its own side. The middle lane of three may turn only where no next
    // link leads on, and then to the side that has a link. Straight is expected in each row, even
    // with next at -1.
    const Case cases[] = {
        {"two lanes, left lane", road(2, 1, 2, 3), -1, true, true, false},
        {"two lanes, right lane", road(2, 1, 2, 3), 1, true, false, true},
        {"one lane", road(1, 1, 2, 3), 0, true, true, true},
        {"only a right link, middle lane", road(3, -1, 2, -1), 0, true, false, true},
        {"only a left link, middle lane", road(3, -1, -1, 3), 0, true, true, false},
        {"three lanes, middle lane", road(3, 1, 2, 3), 0, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(traffic::turnAllowed(Turn::Straight, c.lane, c.w), c.straight) << c.name;
        EXPECT_EQ(traffic::turnAllowed(Turn::Left, c.lane, c.w), c.left) << c.name;
        EXPECT_EQ(traffic::turnAllowed(Turn::Right, c.lane, c.w), c.right) << c.name;
    }
}

// With y up, travel along +z has +x on its right and travel along +x has -z. The expected vectors
// have length 1 although the points lie 10 m apart.
TEST(TrafficLanes, RightVectorPointsRightOfTravel) {
    struct Case {
        glm::vec3 from, to, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, {1, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {0, 0, -1}},
        {{5, 0, 5}, {5, 0, -5}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 r = traffic::rightVector(c.from, c.to);
        EXPECT_NEAR(glm::distance(r, c.expected), 0.0f, 1e-5f);
    }
}

TEST(TrafficFootprint, PenetrationDepth) {
    using traffic::Footprint;
    // A footprint is a centre, a heading and half extents, so this car is 1.8 m wide and 4.6 m
    // long.
    const Footprint car{{0, 0}, {0, 1}, {0.9f, 2.3f}};
    struct Case {
        const char* name;
        Footprint other;
        float expected;
    };
    // The expected value is the smallest overlap over the axes, negative for a gap. Tail to nose,
    // 2.3 + 2.3 - 4.1 gives 0.5. In neighbouring lanes 0.9 + 0.9 - 3.5 gives -1.7, although the
    // lengths overlap fully. For the crossing car 0.9 + 2.3 - 3.1 leaves 0.1.
    const Case cases[] = {
        {"nose to tail, 1 m apart", {{0, 5.6f}, {0, 1}, {0.9f, 2.3f}}, -1.0f},
        {"nose 0.5 m into the tail", {{0, 4.1f}, {0, 1}, {0.9f, 2.3f}}, 0.5f},
        {"side by side in two lanes", {{3.5f, 0}, {0, 1}, {0.9f, 2.3f}}, -1.7f},
        {"crossing, 0.4 m into the side", {{3.1f, 0}, {1, 0}, {0.9f, 2.3f}}, 0.1f},
    };
    for (const Case& c : cases) EXPECT_NEAR(traffic::penetration(car, c.other), c.expected, 1e-4f) << c.name;
}

}  // namespace
