#pragma once

#include <glm/vec2.hpp>

// A vehicle's outline on the ground: centre, unit forward and half sizes (x across, y along).
namespace traffic {

struct Footprint {
    glm::vec2 centre{0.0f};
    glm::vec2 forward{0.0f, 1.0f};
    glm::vec2 half{1.0f, 2.0f};
};

// How deep two outlines overlap, metres along the axis that separates them best; 0 or less when
// they do not touch.
float penetration(const Footprint& a, const Footprint& b);

}  // namespace traffic
