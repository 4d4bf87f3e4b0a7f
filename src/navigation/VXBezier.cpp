#include "navigation/VXBezier.h"

#include <algorithm>

namespace navigation {

std::vector<glm::vec3> VXBezier::CalculateCubicBezierPoint(int size, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                                           glm::vec3 p3) {
    size = std::max(size, 0);
    std::vector<glm::vec3> points(static_cast<std::size_t>(size) + 1);
    for (int i = 0; i < size; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(size);
        const float u = 1.0f - t;
        points[static_cast<std::size_t>(i)] =
            u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
    }
    // Exact end so the curve meets the next waypoint bit for bit.
    points.back() = p3;
    return points;
}

}  // namespace navigation
