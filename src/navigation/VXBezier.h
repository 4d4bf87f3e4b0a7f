#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace navigation {

class VXBezier {
public:
    // size segments -> size + 1 points; the last point is p3 exactly, not evaluated.
    static std::vector<glm::vec3> CalculateCubicBezierPoint(int size, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                                            glm::vec3 p3);
};

}  // namespace navigation
