/*
 * Works out where a car drives across the road and which link it follows at a waypoint. Lane
 * numbers are signed, and 0 is a lane only on odd counts, so the even counts need their own
 * branches. The functions keep no state; randomness comes from the caller's generator.
 */
#include "traffic/TrafficLanes.h"

#include <cstdlib>

#include <glm/geometric.hpp>

#include "platform/core/Random.h"

namespace traffic {

float lanePosition(int lane, int lanes, float laneDistance) {
    if (lanes <= 1) return 0.0f;
    const float s = static_cast<float>(signOf(lane));
    const float n = static_cast<float>(std::abs(lane));
    if (lanes % 2 == 1) return s * laneDistance * n;
    // With 4 lanes 3 m apart, lane 1 lies at 1.5 m, lane 2 at 4.5 m and lane -1 at -1.5 m.
    return s * (laneDistance * n - 0.5f * laneDistance);
}

int drawLane(int lane, int lanes, engine::Random& random) {
    if (lanes <= 1) return 0;
    const int half = halfLanes(lanes);
    int lo = -half, hi = half;
    if (lane >= 1) lo = 0;
    else if (lane < 0) hi = -1;
    // The upper bound is exclusive. From lane 1 on three lanes the draw is 0 or 1.
    if (lanes % 2 == 1) return random.range(lo, hi + 1);
    // No centre lane: draw again while the draw is 0.
    if (lo == 0) lo = 1;
    if (lo > hi) return lane >= 0 ? 1 : -1;
    for (;;) {
        const int l = random.range(lo, hi + 1);
        if (l != 0) return l;
    }
}

int laneChangeTarget(int lane, int lanes, engine::Random& random) {
    const int half = halfLanes(lanes);
    if (std::abs(lane) == half) {
        int l = lane - signOf(lane);
        // On two lanes, lane 1 would land on 0, which is no lane there, so it crosses to -1.
        if (l == 0 && lanes % 2 == 0) l = -signOf(lane);
        return l;
    }
    return random.range(0, 2) == 0 ? lane - 1 : lane + 1;
}

bool turnAllowed(Turn turn, int lane, const navigation::WaypointListItem& w) {
    const int half = halfLanes(w.lanes);
    switch (turn) {
        case Turn::Straight: return true;
        // A left turn needs the outermost left lane, a single-lane road, or a waypoint whose only
        // link is the left one.
        case Turn::Left: return lane == -half || w.lanes == 1 || (w.next == -1 && w.right == -1 && w.left != -1);
        case Turn::Right: return lane == half || w.lanes == 1 || (w.next == -1 && w.right != -1 && w.left == -1);
    }
    return false;
}

LinkChoice chooseLink(const navigation::WaypointListItem& w, int lane, engine::Random& random) {
    constexpr int kMaxLinkDraws = 24;  // the draw gives up after this many refusals
    LinkChoice c{-1, lane};
    for (int draw = 0; draw < kMaxLinkDraws && c.taken < 0; ++draw) {
        const auto turn = static_cast<Turn>(random.range(0, 3));
        // A refused turn and a missing link both use up a draw.
        if (!turnAllowed(turn, lane, w)) continue;
        if (turn == Turn::Straight && w.next != -1) c = {w.next, lane};
        else if (turn == Turn::Left && w.left != -1) c = {w.left, 1};
        else if (turn == Turn::Right && w.right != -1) c = {w.right, -1};
    }
    if (c.taken >= 0) return c;
    // No link this lane may take (a fork without a straight link, seen from a middle lane): keep to
    // the nearer side's link rather than stop in the junction.
    if (lane >= 0 && w.right != -1) return {w.right, -1};
    if (w.left != -1) return {w.left, 1};
    return {w.right != -1 ? w.right : w.next, -1};
}

glm::vec3 rightVector(const glm::vec3& v1, const glm::vec3& v2) {
    const glm::vec3 d = v2 - v1;
    const float len = glm::length(d);
    // Coincident points have no direction; a fixed vector avoids dividing by zero.
    if (len < 1e-6f) return {1.0f, 0.0f, 0.0f};
    return -glm::cross(d / len, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace traffic
