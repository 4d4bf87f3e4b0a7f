#include "autopilot/LaneCourse.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "navigation/LaneGeometry.h"
#include "navigation/WaypointListItem.h"

namespace autopilot::lanes {
namespace {

glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }

// Unit direction from course point i to the next one that is apart from it; zero when none is.
glm::vec2 outgoing(const std::vector<CoursePoint>& course, std::size_t i) {
    for (std::size_t j = i + 1; j < course.size(); ++j) {
        const glm::vec2 d = course[j].position - course[i].position;
        if (glm::length(d) > 1e-3f) return glm::normalize(d);
    }
    return glm::vec2(0.0f);
}

glm::vec2 incoming(const std::vector<CoursePoint>& course, std::size_t i) {
    for (std::size_t j = i; j-- > 0;) {
        const glm::vec2 d = course[i].position - course[j].position;
        if (glm::length(d) > 1e-3f) return glm::normalize(d);
    }
    return glm::vec2(0.0f);
}

// Radius of the circle through a, b, c; very large on a straight.
float radiusThrough(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 u = b - a, w = c - a;
    const float twiceArea = std::abs(u.x * w.y - u.y * w.x);
    if (twiceArea < 1e-4f) return 1e9f;
    return glm::length(b - a) * glm::length(c - b) * glm::length(c - a) / (2.0f * twiceArea);
}

}  // namespace

float targetOffset(const navigation::WaypointListItem& w) {
    if (w.lanes < 2) return 0.0f;
    // A turn inside a junction is taken on its line: the trailer needs the whole width.
    if (w.crossing && w.bezier) return 0.0f;
    return navigation::lanes::laneOffset(w.lanes, w.laneDistance, w.lanes / 2);
}

void easeOffsets(const std::vector<CoursePoint>& course, std::vector<float>& offsets, bool fixedStart) {
    const std::size_t n = std::min(course.size(), offsets.size());
    if (n < 2) return;
    const std::size_t first = fixedStart ? 1 : 0;
    // Toward the centre before a point nearer it, then away from it gradually after one.
    for (std::size_t i = n - 1; i-- > first;) {
        const float len = glm::length(course[i + 1].position - course[i].position);
        offsets[i] = std::min(offsets[i], offsets[i + 1] + kEaseRate * len);
    }
    for (std::size_t i = 1; i < n; ++i) {
        const float len = glm::length(course[i].position - course[i - 1].position);
        offsets[i] = std::min(offsets[i], offsets[i - 1] + kEaseRate * len);
    }
}

void shiftCourse(std::vector<CoursePoint>& course, const std::vector<float>& offsets) {
    const std::size_t n = std::min(course.size(), offsets.size());
    if (n < 2) return;
    std::vector<glm::vec2> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        moved[i] = course[i].position;
        const float offset = offsets[i];
        if (std::abs(offset) < 1e-4f) continue;
        const glm::vec2 in = incoming(course, i), out = outgoing(course, i);
        glm::vec2 side = rightOf(in) + rightOf(out);
        if (glm::length(side) < 1e-4f) continue;
        side = glm::normalize(side);
        float swing = 0.0f;
        if (i > 0 && i + 1 < n && glm::length(in) > 0.0f && glm::length(out) > 0.0f) {
            const float radius = radiusThrough(course[i - 1].position, course[i].position, course[i + 1].position);
            // Outward: to the left in a right-hand bend, to the right in a left-hand one.
            const float turnsRight = glm::dot(out, rightOf(in));
            const float cut = std::min(kMaxSwing, 0.5f * kSweptLength2 / (2.0f * radius));
            swing = (turnsRight > 0.0f ? -cut : cut) * std::min(std::abs(offset), 1.0f);
        }
        // A mitre keeps the lane's width through a corner of the line.
        const float across = std::max(glm::dot(side, glm::length(in) > 0.0f ? rightOf(in) : rightOf(out)), 0.5f);
        moved[i] += side * ((offset + swing) / across);
    }
    for (std::size_t i = 0; i < n; ++i) course[i].position = moved[i];
}

}  // namespace autopilot::lanes
