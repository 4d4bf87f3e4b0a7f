/*
 * Feeds single ticks of the speed law with a car speed, a cruise limit and limits further on, and
 * compares the speed returned with one worked out by hand. The rows run from free acceleration
 * through comfortable braking to the hardest braking.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "traffic/SpeedAhead.h"

using traffic::LimitAhead;

namespace {

// One 1/60 s tick of the speed law, from 90 km/h unless the row says otherwise.
TEST(TrafficSpeedAhead, BrakesInTimeForLimitsAhead) {
    struct Case {
        const char* name;
        float carKmh, cruiseKmh, toTarget;
        std::vector<LimitAhead> ahead;
        float expectedKmh;
    };
    constexpr float dt = 1.0f / 60.0f;
    constexpr float comfort = traffic::kComfortBrake * dt * 3.6f;  // km/h lost in a comfortable tick
    // 20 km/h starting 100 m on: sqrt(5.56^2 + 2 * 3 * 100) m/s.
    const float envelope100 = std::sqrt(std::pow(20.0f / 3.6f, 2.0f) + 600.0f) * 3.6f;
    // A limit starts at toTarget plus its own first number: 40 + 60 = 100 m in the fourth row, 3 -
    // 5 = -2 m, already behind the car, in the last. In the sixth it is 40 m on, so the braking
    // needed is (25^2 - 5.556^2) / 80, about 7.4 m/s^2, or 0.45 km/h in one tick.
    const Case cases[] = {
        {"open road: speeds up at a bounded rate", 50.0f, 90.0f, 50.0f, {}, 50.0f + traffic::kAcceleration * dt * 3.6f},
        {"at the limit: holds it", 90.0f, 90.0f, 50.0f, {}, 90.0f},
        {"a turn far ahead: no braking yet", 90.0f, 90.0f, 50.0f, {{200.0f, 20.0f}}, 90.0f},
        {"a turn 100 m on: held to the comfortable curve", 90.3f, 110.0f, 40.0f, {{60.0f, 20.0f}}, envelope100},
        {"over the road's own limit: brakes comfortably", 90.0f, 50.0f, 40.0f, {}, 90.0f - comfort},
        {"too close for comfort: brakes as hard as it must", 90.0f, 90.0f, 20.0f, {{20.0f, 20.0f}},
         90.0f - ((25.0f * 25.0f - 5.556f * 5.556f) / 80.0f) * dt * 3.6f},
        {"far too close: the hardest braking", 90.0f, 90.0f, 5.0f, {{0.0f, 20.0f}},
         90.0f - traffic::kHardestBrake * dt * 3.6f},
        {"a higher limit ahead changes nothing", 50.0f, 50.0f, 10.0f, {{0.0f, 110.0f}}, 50.0f},
        {"a limit already passed the switch point applies now", 60.0f, 90.0f, 3.0f, {{-5.0f, 20.0f}},
         60.0f - traffic::kHardestBrake * dt * 3.6f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(traffic::approachSpeed(c.carKmh, c.cruiseKmh, c.toTarget, c.ahead, dt), c.expectedKmh, 0.05f) << c.name;
}

}  // namespace
