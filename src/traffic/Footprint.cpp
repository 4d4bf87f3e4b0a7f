/*
 * Measures how far two oriented rectangles overlap with the separating axis test: the four edge
 * directions are enough, and the smallest overlap wins.
 */
#include "traffic/Footprint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace traffic {
namespace {

// Half the outline's extent along a unit axis.
float reach(const Footprint& f, glm::vec2 axis) {
    const glm::vec2 right{f.forward.y, -f.forward.x};
    return std::abs(glm::dot(right, axis)) * f.half.x + std::abs(glm::dot(f.forward, axis)) * f.half.y;
}

}  // namespace

float penetration(const Footprint& a, const Footprint& b) {
    const glm::vec2 axes[4] = {a.forward, {a.forward.y, -a.forward.x}, b.forward, {b.forward.y, -b.forward.x}};
    const glm::vec2 d = b.centre - a.centre;
    float depth = std::numeric_limits<float>::max();
    for (const glm::vec2& axis : axes) {
        // Two default outlines 1.5 apart sideways give 1 + 1 - 1.5 = 0.5 across and 4 along, so
        // the depth is 0.5.
        const float overlap = reach(a, axis) + reach(b, axis) - std::abs(glm::dot(d, axis));
        depth = std::min(depth, overlap);
    }
    return depth;
}

}  // namespace traffic
