#pragma once

#include <glm/glm.hpp>

namespace engine {

// Directional sun; `direction` is the way the light travels (from the sun into the scene).
struct Sun {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -0.8f, 0.45f));
    glm::vec3 colour{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
};

// Hemisphere ambient: `sky` lights faces pointing up, `ground` faces pointing down.
struct Ambient {
    glm::vec3 sky{0.42f, 0.48f, 0.58f};
    glm::vec3 ground{0.22f, 0.2f, 0.17f};
    float intensity = 1.0f;
};

// Linear distance fog in metres from the camera.
struct Fog {
    bool enabled = true;
    glm::vec3 colour{0.72f, 0.8f, 0.88f};
    float start = 150.0f;
    float end = 900.0f;
};

// A lamp's light. Lamps are switched by scale: the engine layer sets `enabled` from the owner's
// scale so a lamp at scale 0 lights nothing.
struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 colour{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    bool enabled = true;
};

}  // namespace engine
