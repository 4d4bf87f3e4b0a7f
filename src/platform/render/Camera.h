#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Handle.h"

namespace engine {

constexpr int kLayerCount = 32;

enum class CameraClear { Sky, Colour, DepthOnly };

// A view into the world. Conventions: y up, +z forward, +x right; the view looks along
// rotation * (0, 0, 1). Angles in degrees.
struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovDegrees = 60.0f;  // vertical
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Per-layer cull distance in metres; 0 means "use farClip".
    std::array<float, kLayerCount> layerCullDistances{};
    std::uint32_t cullingMask = 0xffffffffu;  // bit n: layer n drawn
    glm::vec4 viewport{0, 0, 1, 1};           // x, y (from bottom left), width, height in 0..1
    int depth = 0;                            // cameras draw in increasing depth
    CameraClear clear = CameraClear::Sky;
    glm::vec4 clearColour{0, 0, 0, 1};
    bool enabled = true;
    TextureHandle targetTexture;  // a render texture to draw into instead of the window

    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
    // Distance beyond which objects of `layer` are not drawn, before the quality scale.
    float cullDistance(int layer) const;
};

// Matrices of the left-handed convention above (depth -1..1 as GL expects).
glm::mat4 viewMatrix(const Camera& camera);
glm::mat4 projectionMatrix(const Camera& camera, float aspect, float farScale = 1.0f);

// x, y in 0..1 across the camera's viewport (0, 0 bottom left) and z = distance in front of
// the camera in metres (negative behind it).
glm::vec3 worldToViewport(const Camera& camera, glm::vec3 world, float aspect);
// Same point in window pixels, (0, 0) at the top left, for a window of size `windowPx`.
glm::vec3 worldToScreen(const Camera& camera, glm::vec3 world, glm::ivec2 windowPx);
// Aspect of the camera's viewport rectangle in a window of that size.
float viewportAspect(const Camera& camera, glm::ivec2 windowPx);

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
glm::quat eulerDegrees(glm::vec3 angles);
// Rotation that looks along `direction` with `up` kept as close to up as possible.
glm::quat lookRotation(glm::vec3 direction, glm::vec3 up = {0, 1, 0});

}  // namespace engine
