#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "autopilot/TrafficRules.h"

using namespace autopilot;

namespace {

// A straight course along +z from z = 0 to 300, points 10 m apart but for one long first leg, as
// on the way into a bay when the route point passed last lies far behind.
std::vector<CoursePoint> course(float firstLeg) {
    std::vector<CoursePoint> c{{{0.0f, 0.0f}, 20.0f}};
    for (float z = firstLeg; z <= 300.0f; z += 10.0f) c.push_back({{0.0f, z}, 20.0f});
    return c;
}

}  // namespace

// Which cars hold the truck up: only those ahead of it in its lane going its way.
TEST(TrafficRules, OnlyACarAheadInTheLaneCapsTheSpeed) {
    struct Case {
        const char* what;
        float firstLeg;     // metres of the course's first leg
        float truckZ;       // the truck's front, on the course
        glm::vec2 car;      // the car's centre
        glm::vec2 forward;  // its heading
        bool caps;
    };
    const Case cases[] = {
        {"standing 20 m ahead", 10.0f, 50.0f, {0.0f, 70.0f}, {0.0f, 1.0f}, true},
        {"ahead, half a lane aside", 10.0f, 50.0f, {1.5f, 70.0f}, {0.0f, 1.0f}, true},
        {"ahead in the next lane", 10.0f, 50.0f, {3.5f, 70.0f}, {0.0f, 1.0f}, false},
        {"behind", 10.0f, 50.0f, {0.0f, 35.0f}, {0.0f, 1.0f}, false},
        {"oncoming", 10.0f, 50.0f, {0.0f, 70.0f}, {0.0f, -1.0f}, false},
        {"crossing", 10.0f, 50.0f, {0.0f, 70.0f}, {1.0f, 0.0f}, false},
        {"beyond the look-ahead", 10.0f, 50.0f, {0.0f, 50.0f + TrafficRules::kLookAhead + 10.0f}, {0.0f, 1.0f}, false},
        {"behind, past a first leg longer than the look-ahead", 120.0f, 135.0f, {0.0f, 125.0f}, {0.0f, 1.0f}, false},
        {"ahead, past a first leg longer than the look-ahead", 120.0f, 135.0f, {0.0f, 155.0f}, {0.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        const TruckState truck{{0.0f, c.truckZ}, {0.0f, 1.0f}, 10.0f, 1.5f, 4.0f};
        const std::vector<TrafficCar> cars{{c.car, c.forward, 0.0f, 2.3f}};
        int limitedBy = -1;
        const float cap = TrafficRules::speedCap(course(c.firstLeg), truck, cars, {}, &limitedBy);
        EXPECT_EQ(cap < std::numeric_limits<float>::max(), c.caps) << c.what;
        EXPECT_EQ(limitedBy, c.caps ? 0 : -1) << c.what;
    }
}

// A red light ahead brings the truck to a stop short of it, unless it is too close to stop in
// comfort at the truck's speed.
TEST(TrafficRules, RedLightAheadStopsTheTruckShortOfIt) {
    const float none = std::numeric_limits<float>::max();
    const float shortOf = TrafficRules::kRedStopShort;
    struct Case { float speed, ahead, cap; };
    const Case cases[] = {
        {0.0f, shortOf, 0.0f},                                             // waiting at the line
        {5.0f, shortOf + 25.0f, std::sqrt(2.0f * TrafficRules::kBraking * 25.0f)},  // braking toward it
        {20.0f, shortOf + 10.0f, none},                                   // too close at speed: drives on
        {10.0f, TrafficRules::kLookAhead + 5.0f, none},                  // not yet looked at
    };
    for (const Case& c : cases) {
        const TruckState truck{{0.0f, 50.0f}, {0.0f, 1.0f}, c.speed, 1.5f, 4.0f};
        int limitedBy = 0;
        const float cap = TrafficRules::speedCap(course(10.0f), truck, {}, {{0.0f, 50.0f + c.ahead}}, &limitedBy);
        EXPECT_NEAR(cap == none ? -1.0f : cap, c.cap == none ? -1.0f : c.cap, 1e-3f) << c.speed << " m/s, " << c.ahead << " m";
        EXPECT_EQ(limitedBy, c.cap == none ? -1 : -2) << c.speed << " m/s, " << c.ahead << " m";
    }
}
