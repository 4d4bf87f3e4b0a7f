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
    // Set by the sky component; the defaults draw neither moon nor stars, and the disc sits where
    // the light comes from.
    bool placedBodies = false;
    glm::vec3 toSun{0.4f, 0.8f, -0.45f};  // towards the sun, for the disc when no sun light is set
    glm::vec3 toMoon{0.0f, -1.0f, 0.0f};
    float moonBrightness = 0.0f;          // 0 hidden .. 1
    float stars = 0.0f;                   // 0 none .. 1 a clear night
};

}  // namespace engine
