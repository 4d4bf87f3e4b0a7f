#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "autopilot/LaneCourse.h"
#include "navigation/WaypointListItem.h"

using namespace autopilot;

// Where across the road the truck aims at a waypoint.
TEST(LaneCourse, TargetOffsetIsTheRightmostLaneOrTheLine) {
    struct Case { int lanes; float laneDistance; bool crossing, bezier; float offset; };
    const Case cases[] = {
        {1, 3.0f, false, false, 0.0f},   // one lane: its middle is the line
        {2, 3.5f, false, false, 1.75f},  // two-lane motorway: the right lane's middle
        {2, 3.5f, false, true, 1.75f},   // ... through its bends
        {2, 3.5f, true, false, 1.75f},   // ... straight on through a junction
        {2, 3.5f, true, true, 0.0f},     // a turn inside a junction: on the line
        {3, 3.0f, false, false, 3.0f},
        {4, 3.0f, false, false, 4.5f},
    };
    for (const Case& c : cases) {
        navigation::WaypointListItem w;
        w.lanes = c.lanes;
        w.laneDistance = c.laneDistance;
        w.crossing = c.crossing;
        w.bezier = c.bezier;
        EXPECT_FLOAT_EQ(lanes::targetOffset(w), c.offset) << c.lanes << " lanes, crossing " << c.crossing << ", curve " << c.bezier;
    }
}

// Into and out of a lane gradually, on the line by the time a point on it is reached.
TEST(LaneCourse, OffsetsEaseTowardTheLineEarly) {
    std::vector<CoursePoint> course;
    std::vector<float> offsets;
    for (int i = 0; i <= 30; ++i) {
        course.push_back({{0.0f, i * 10.0f}, 20.0f});
        offsets.push_back(i == 15 ? 0.0f : 1.75f);  // a junction turn at z = 150
    }
    offsets[0] = 1.0f;  // where the truck was driven last
    lanes::easeOffsets(course, offsets, true);
    EXPECT_FLOAT_EQ(offsets[0], 1.0f) << "the passed point keeps its offset";
    EXPECT_FLOAT_EQ(offsets[15], 0.0f);
    for (int i = 1; i <= 30; ++i) {
        EXPECT_LE(std::abs(offsets[i] - offsets[i - 1]), lanes::kEaseRate * 10.0f + 1e-5f) << i;
        EXPECT_LE(offsets[i], lanes::kEaseRate * std::abs(i - 15) * 10.0f + 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(offsets[1], std::min(1.75f, 1.0f + lanes::kEaseRate * 10.0f));
    EXPECT_FLOAT_EQ(offsets[30], 1.75f) << "back in the lane well after the turn";
}

// Off the line the course runs parallel to it on the right, swung out of bends for the trailer.
TEST(LaneCourse, ShiftIsToTheRightAndOutOfBends) {
    const auto arc = [](float turn) {  // 100 m radius, bending right (turn > 0) or left
        std::vector<CoursePoint> c;
        for (int i = 0; i <= 10; ++i) {
            const float a = turn * 0.05f * static_cast<float>(i);
            c.push_back({{turn * 100.0f * (1.0f - std::cos(a)), 100.0f * std::sin(std::abs(a))}, 20.0f});
        }
        return c;
    };
    const std::vector<float> offsets(11, 1.75f);
    for (float turn : {1.0f, -1.0f}) {
        std::vector<CoursePoint> shifted = arc(turn);
        lanes::shiftCourse(shifted, offsets);
        const std::vector<CoursePoint> line = arc(turn);
        const glm::vec2 centre{turn * 100.0f, 0.0f};
        for (int i = 1; i < 10; ++i) {
            const float fromCentre = glm::length(shifted[i].position - centre) - 100.0f;
            // Right of travel is inward on a right-hand bend, outward on a left-hand one.
            const float across = turn > 0.0f ? -fromCentre : fromCentre;
            const float swing = std::min(lanes::kMaxSwing, 0.5f * lanes::kSweptLength2 / 200.0f);
            EXPECT_NEAR(across, 1.75f + (turn > 0.0f ? -swing : swing), 0.05f) << "turn " << turn << " point " << i;
        }
    }
    // A straight: exactly the offset to the right, no swing.
    std::vector<CoursePoint> straight{{{0.0f, 0.0f}, 20.0f}, {{0.0f, 50.0f}, 20.0f}, {{0.0f, 100.0f}, 20.0f}};
    lanes::shiftCourse(straight, {1.75f, 1.75f, 1.75f});
    for (const CoursePoint& p : straight) EXPECT_NEAR(p.position.x, 1.75f, 1e-4f);
}
