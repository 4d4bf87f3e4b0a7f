/*
 * Drives the path follower without an engine, first through its bend speed function, then through
 * its planned target speed, and last in a closed loop where its steering, throttle and brake move
 * a simulated truck whose new state goes back in. A course has to be set before the first step,
 * and the target speed is read after one. The last test is about the run summary, whose completed
 * flag is shared state outside any engine.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "autopilot/PathFollower.h"
#include "gameplay/parking/MissionStatus.h"
#include "shared/RunSummary.h"
#include "platform/core/Engine.h"

using namespace autopilot;

// The three points are the one before, the bend itself and the one after. The legs turn by 0,
// about 11, 90 and about 175 degrees, so the speeds must fall in that order.
TEST(PathFollower, BendSpeedsFallWithTheTurn) {
    const float straight = PathFollower::bendSpeed({0, 0}, {0, 50}, {0, 100});
    const float gentle = PathFollower::bendSpeed({0, 0}, {0, 50}, {10, 100});
    const float square = PathFollower::bendSpeed({0, 0}, {0, 50}, {50, 50});
    const float hairpin = PathFollower::bendSpeed({0, 0}, {0, 50}, {5, 0});
    EXPECT_GT(straight, 100.0f);
    EXPECT_GT(gentle, square);
    EXPECT_GT(square, hairpin);
    EXPECT_LT(square, 8.0f) << "a right-angle junction is taken at walking pace for a truck";
}

// The course is set again every frame; what it plans must not depend on the courses before.
TEST(PathFollower, PlansEachCourseAsIfNew) {
    const auto ell = [](float cornerX, int from) {
        std::vector<CoursePoint> c;
        for (int i = from; i <= 10; ++i) c.push_back({{0.0f, i * 20.0f}, 15.0f});
        c.push_back({{cornerX, 220.0f}, 15.0f});  // square at 20, gentle at 5
        for (int i = 2; i <= 5; ++i) c.push_back({{i * 20.0f, 220.0f}, 15.0f});
        return c;
    };
    // The front is 50 m short of the last straight point, at 15 m/s, so the bend already counts in
    // the target speed. Even with three points dropped the course starts at z = 60, behind the
    // truck.
    const TruckState truck{{0.0f, 150.0f}, {0.0f, 1.0f}, 15.0f, 1.5f, 4.0f};
    const auto plan = [&](const std::vector<CoursePoint>& c) {
        PathFollower f;
        f.setCourse(c);
        f.step(truck, 1.0f / 60.0f);
        return f.targetSpeed();
    };
    std::vector<CoursePoint> shorter = ell(20.0f, 0);
    shorter.resize(3);
    struct Case {
        const char* what;
        std::vector<CoursePoint> before, now;
    };
    const Case cases[] = {
        {"the same course", ell(20.0f, 0), ell(20.0f, 0)},
        {"a point passed", ell(20.0f, 0), ell(20.0f, 1)},
        {"three points passed", ell(20.0f, 0), ell(20.0f, 3)},
        {"the bend moved", ell(20.0f, 0), ell(5.0f, 0)},
        {"the bend moved as a point is passed", ell(5.0f, 0), ell(20.0f, 1)},
        {"a shorter course", ell(20.0f, 0), shorter},
    };
    // If both bends gave the same target speed, the rows that move the bend would pass even with a
    // plan left over from the old course.
    EXPECT_NE(plan(ell(20.0f, 0)), plan(ell(5.0f, 0))) << "the cases must tell the bends apart";
    for (const Case& c : cases) {
        PathFollower f;
        f.setCourse(c.before);
        f.step(truck, 1.0f / 60.0f);
        f.setCourse(c.now);
        f.step(truck, 1.0f / 60.0f);
        // Compared exactly, since a fresh follower given the same course and truck does the same
        // arithmetic; any difference comes from the earlier course or step.
        EXPECT_EQ(f.targetSpeed(), plan(c.now)) << c.what;
    }
}

// A bicycle-model truck on an L-shaped course: it keeps under the limit, slows into the corner and
// stops with its front on the last point.
TEST(PathFollower, DrivesAnLAndStopsOnTheEnd) {
    PathFollower f;
    std::vector<CoursePoint> course;
    for (int i = 0; i <= 10; ++i) course.push_back({{0.0f, i * 20.0f}, 15.0f});
    for (int i = 1; i <= 5; ++i) course.push_back({{i * 20.0f, 200.0f}, 15.0f});
    f.setCourse(course);
    glm::vec2 front{0.0f, -5.0f};
    float heading = 0.0f;  // radians from +z toward +x
    float v = 0.0f, steerDeg = 0.0f, maxV = 0.0f, cornerV = 100.0f;
    const float dt = 1.0f / 60.0f, wheelbase = 4.0f;
    // At most 120 simulated seconds. Standing still is not enough to end the loop, because the
    // truck also starts at rest.
    for (int i = 0; i < 60 * 120 && !(f.stopped() && f.remaining() < 1.0f); ++i) {
        const glm::vec2 fwd{std::sin(heading), std::cos(heading)};
        TruckState s{front, fwd, v, 1.5f, wheelbase};
        const engine::VehicleInputs in = f.step(s, dt);
        // The steering lock shrinks with speed, from 35 degrees at rest to 17.5 at 8 m/s, and the
        // wheels turn towards it by at most 80 degrees a second.
        const float lock = 35.0f * 8.0f / (8.0f + std::abs(v));
        steerDeg += std::clamp(in.steering * lock - steerDeg, -80.0f * dt, 80.0f * dt);
        v += (in.throttle * 2.0f - in.brake * 6.0f * (v > 0 ? 1.0f : 0.0f)) * dt;
        v = std::max(v, 0.0f);
        heading += v / wheelbase * std::tan(glm::radians(steerDeg)) * dt;
        front += fwd * v * dt;
        maxV = std::max(maxV, v);
        // Starting from 100, the corner speed also fails its check if the truck never comes within
        // 10 m of the corner.
        if (glm::length(front - glm::vec2(0, 200)) < 10.0f) cornerV = std::min(cornerV, v);
    }
    EXPECT_TRUE(f.stopped());
    EXPECT_LT(glm::length(front - glm::vec2(100, 200)), 2.0f) << front.x << " " << front.y;
    EXPECT_LT(maxV, 15.0f * 1.05f);
    EXPECT_LT(cornerV, 9.0f) << "slowed for the bend";
}

TEST(RunSummaryFields, CompletedAndTotalKm) {
    engine::Engine engine;
    gameplay::parking::registerRunSummaryFields();
    gameplay::parking::registerRunSummaryFields();  // once only
    gameplay::parking::resetRunStatus();
    engine.prefs().setFloat("TOTAL_KM", 12.5f);
    nlohmann::json j = shared::RunSummary::collect(engine, 1);
    EXPECT_EQ(j["completed"], false);
    EXPECT_DOUBLE_EQ(j["total_km"].get<double>(), 12.5);
    gameplay::parking::markCompleted();
    j = shared::RunSummary::collect(engine, 1);
    EXPECT_EQ(j["completed"], true);
    gameplay::parking::resetRunStatus();
}
