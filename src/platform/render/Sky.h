#pragma once

#include <glm/glm.hpp>

namespace engine {

// The gradient drawn behind everything; a sky component rewrites it as the day goes on.
struct SkyGradient {
    bool enabled = true;
    glm::vec3 zenith{0.22f, 0.42f, 0.78f};
    glm::vec3 horizon{0.74f, 0.83f, 0.92f};
    glm::vec3 ground{0.36f, 0.38f, 0.4f};
    float horizonSharpness = 2.5f;   // higher: a thinner band of horizon colour
    glm::vec3 sunDiscColour{1.0f, 0.95f, 0.8f};
    float sunDiscSize = 0.9994f;     // cosine of the disc's angular radius; 1 hides it
};

}  // namespace engine
