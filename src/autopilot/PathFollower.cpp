/*
 * Turns a course of ground-plane points into steering, throttle and brake. setCourse gives each
 * point the highest speed allowed there, from the leg limits and the bend geometry, with zero at
 * the last point. step then projects the front bumper onto the course, walks the rest of it to
 * find the distance left and the speed from which every planned point can still be met, and steers
 * the rear axle toward a point further on. step indexes pointSpeed_ by course point, so the two
 * must be replaced together. The throttle integral carries over from one course to the next.
 */
#include "autopilot/PathFollower.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include "shared/MathConstants.h"

namespace autopilot {
namespace {

using shared::kRadToDeg;

// The road-wheel lock of the vehicle physics at speed v (it halves at 8 m/s).
float maxSteerDeg(float v) { return 35.0f * 8.0f / (8.0f + std::abs(v)); }

// Clamping t makes a point beyond either end measure to that end. A segment of no length gives t =
// 0 and the distance to a.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float& t) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Bit for bit, so that a remembered bend speed is the one bendSpeed would give.
bool samePoint(const CoursePoint& a, const CoursePoint& b) {
    // Only the position counts: bendSpeed doesn't use the speed limit, so a changed limit doesn't
    // spoil a remembered bend.
    return std::bit_cast<std::uint64_t>(a.position) == std::bit_cast<std::uint64_t>(b.position);
}

}  // namespace

// Example: two 10 m legs at a right angle give radius 10 * 0.5 / tan(45 deg) = 5 m and sqrt(1.6 *
// 5) = 2.8 m/s. Coincident points and straights return the float maximum, meaning no cap. The 1 m
// floor on the radius keeps even a reversal at about 1.26 m/s instead of zero.
float PathFollower::bendSpeed(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 u = b - a, w = c - b;
    const float lu = glm::length(u), lw = glm::length(w);
    if (lu < 1e-3f || lw < 1e-3f) return std::numeric_limits<float>::max();
    const float cosTurn = std::clamp(glm::dot(u, w) / (lu * lw), -1.0f, 1.0f);
    const float turn = std::acos(cosTurn);
    if (turn < 1e-3f) return std::numeric_limits<float>::max();
    // The arc that rounds the corner within the shorter leg.
    const float radius = std::min(lu, lw) * 0.5f / std::tan(turn * 0.5f);
    return std::sqrt(kLateralAccel * std::max(radius, 1.0f));
}

void PathFollower::setCourse(const std::vector<CoursePoint>& course) {
    // A new course is mostly the points the last one had: a bend through the same three points
    // keeps the speed worked out for it.
    previous_.swap(course_);
    previousBend_.swap(bend_);
    course_ = course;
    const std::size_t n = course_.size();
    std::size_t shift = 0;
    bool reuse = false;
    // Finds how many points dropped off the front, up to three, by looking for the new point 1 in
    // the old course. After passing one point, old point 2 is new point 1, so shift is 1 and new
    // point 4 looks up old point 5. Without a match every bend is worked out afresh.
    for (std::size_t s = 0; n > 1 && s < 4 && s + 1 < previous_.size() && !reuse; ++s) {
        if (samePoint(previous_[s + 1], course_[1])) {
            shift = s;
            reuse = true;
        }
    }
    bend_.assign(n, std::numeric_limits<float>::max());
    pointSpeed_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        float v = course_[i].speedLimit;
        if (i > 0 && i + 1 < n) {
            const std::size_t j = i + shift;
            // A bend depends on both neighbours too, so all three points must match. A mismatch
            // only costs a new calculation.
            if (reuse && j + 1 < previous_.size() && samePoint(previous_[j - 1], course_[i - 1]) &&
                samePoint(previous_[j], course_[i]) && samePoint(previous_[j + 1], course_[i + 1])) {
                bend_[i] = previousBend_[j];
            } else {
                bend_[i] = bendSpeed(course_[i - 1].position, course_[i].position, course_[i + 1].position);
            }
            v = std::min(v, bend_[i]);
        }
        // The next leg's limit applies from this point on.
        if (i + 1 < n) v = std::min(v, course_[i + 1].speedLimit);
        pointSpeed_[i] = v;
    }
    // This zero is what makes the braking curve in step end in a stop.
    if (!pointSpeed_.empty()) pointSpeed_.back() = 0.0f;
}

engine::VehicleInputs PathFollower::step(const TruckState& truck, float dt) {
    engine::VehicleInputs in;
    if (course_.empty()) {
        in.brake = 1.0f;
        in.handbrake = 1.0f;
        stopped_ = std::abs(truck.speed) < 0.2f;
        return in;
    }
    const glm::vec2 fwd = glm::length(truck.forward) > 1e-4f ? glm::normalize(truck.forward) : glm::vec2(0, 1);
    const glm::vec2 rear = truck.front - fwd * (truck.frontAxle + truck.wheelbase);

    // The segment the front is on.
    std::size_t seg = 0;
    float segT = 0.0f, best = std::numeric_limits<float>::max();
    const glm::vec2 start = course_.size() == 1 ? truck.front : course_[0].position;
    if (course_.size() == 1) {
        best = 0.0f;
    } else {
        // Looks at the first 60 segments only. The 1 cm margin keeps the earlier segment when two
        // are equally near, as at their shared corner.
        for (std::size_t i = 0; i + 1 < course_.size() && i < 60; ++i) {
            float t;
            const float d = distanceToSegment(truck.front, course_[i].position, course_[i + 1].position, t);
            if (d < best - 0.01f) {
                best = d;
                seg = i;
                segT = t;
            }
        }
    }
    (void)start;

    // Distance left along the course, and the speed plan over the next stretch.
    const glm::vec2 onCourse =
        course_.size() == 1 ? truck.front
                            : course_[seg].position + (course_[seg + 1].position - course_[seg].position) * segT;
    const std::size_t next = course_.size() == 1 ? 0 : seg + 1;
    float along = glm::length(course_[next].position - onCourse);
    float target = course_.size() == 1 ? 0.0f : course_[seg + 1].speedLimit;
    // From v^2 = v0^2 + 2 a d: a stop 50 m ahead allows sqrt(2 * 1.4 * 50) = 11.8 m/s now.
    target = std::min(target, std::sqrt(pointSpeed_[next] * pointSpeed_[next] + 2.0f * kBraking * along));
    float walked = along;
    // The walk goes on to the end even past kPlanDistance, because remaining_ needs the whole
    // length. A stop 220 m away still allows 24.8 m/s, above kMaxCruise, so leaving out further
    // points doesn't delay braking at cruise.
    for (std::size_t i = next; i + 1 < course_.size(); ++i) {
        walked += glm::length(course_[i + 1].position - course_[i].position);
        if (walked < kPlanDistance)
            target = std::min(target, std::sqrt(pointSpeed_[i + 1] * pointSpeed_[i + 1] + 2.0f * kBraking * walked));
    }
    remaining_ = walked;
    // Past the last point counts as there.
    const glm::vec2 lastDir = course_.size() > 1
                                  ? course_.back().position - course_[course_.size() - 2].position
                                  : fwd;
    // The 15 m bound matters on a winding course, where a truck with a long way to go can already
    // lie on the far side of the end.
    const bool beyond = glm::length(truck.front - course_.back().position) < 15.0f &&
                        glm::dot(truck.front - course_.back().position, lastDir) > 0.0f;
    if (beyond) remaining_ = 0.0f;
    // Creep the last metres so the stop lands on the point.
    if (remaining_ > kStopTolerance) target = std::max(target, std::min(1.2f, 0.6f * remaining_));
    targetSpeed_ = target;

    // Steering: pure pursuit of a point a speed-dependent distance ahead, from the rear axle.
    const float lookahead = std::clamp(0.7f * std::abs(truck.speed) + 6.0f, 7.0f, 24.0f);
    glm::vec2 aim = course_.back().position;
    float left = lookahead;
    glm::vec2 from = onCourse;
    bool found = false;
    for (std::size_t i = next; i < course_.size(); ++i) {
        const float len = glm::length(course_[i].position - from);
        if (left <= len) {
            aim = from + (course_[i].position - from) * (left / std::max(len, 1e-4f));
            found = true;
            break;
        }
        left -= len;
        from = course_[i].position;
    }
    // When the course ends first, the aim runs on straight past the last point by the distance
    // left over, so the truck keeps its line instead of turning sharply at a point close by. The
    // tiny vector keeps normalize off a zero direction.
    if (!found) aim = course_.back().position + glm::normalize(lastDir + glm::vec2(1e-6f)) * left;
    const glm::vec2 right{fwd.y, -fwd.x};
    const glm::vec2 d = aim - rear;
    const float alpha = std::atan2(glm::dot(d, right), glm::dot(d, fwd));
    // Example: wheelbase 4 m and an aim 12 m away, 30 degrees to the right, give atan(2 * 4 * 0.5
    // / 12) = 18.4 degrees. That is about half the lock at a standstill but beyond the 17.5
    // degrees at 8 m/s, so there it clamps to 1.
    const float delta = std::atan(2.0f * truck.wheelbase * std::sin(alpha) / std::max(glm::length(d), 1.0f)) * kRadToDeg;
    in.steering = std::clamp(delta / maxSteerDeg(truck.speed), -1.0f, 1.0f);

    if (remaining_ <= kStopTolerance) {
        in.steering = 0.0f;
        in.brake = 1.0f;
        // The handbrake waits until the foot brake has brought the truck below 0.5 m/s. Clearing
        // the integral below keeps throttle built up on this drive out of the next one.
        in.handbrake = std::abs(truck.speed) < 0.5f ? 1.0f : 0.0f;
        integral_ = 0.0f;
        stopped_ = std::abs(truck.speed) < 0.2f;
        return in;
    }
    stopped_ = false;
    const float err = target - truck.speed;
    integral_ = std::clamp(integral_ + err * dt * 0.05f, 0.0f, 0.5f);
    // Up to 0.4 m/s too fast the truck eases off the throttle without braking, so small errors
    // don't make the pedals alternate. Beyond that, 2 m/s too fast gives 0.36 brake.
    if (err > -0.4f) {
        in.throttle = std::clamp(0.35f * err + integral_, 0.0f, 1.0f);
    } else {
        in.brake = std::clamp(-0.18f * err, 0.0f, 1.0f);
        integral_ *= 0.98f;
    }
    return in;
}

}  // namespace autopilot
