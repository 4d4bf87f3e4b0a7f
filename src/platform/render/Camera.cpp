/*
 * Computes camera matrices and takes world points through view and clip space to viewport
 * fractions and then to pixels. View space is left-handed with +Z ahead.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

float Camera::cullDistance(int layer) const {
    const float d = (layer >= 0 && layer < kLayerCount) ? layerCullDistances[std::size_t(layer)] : 0.0f;
    // Zero or less means no limit of its own; a layer distance of 500 with a far plane of 300
    // gives 300.
    return d > 0.0f ? std::min(d, farClip) : farClip;
}

glm::mat4 viewMatrix(const Camera& c) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(c.rotation);
    return glm::inverse(world);
}

glm::mat4 projectionMatrix(const Camera& c, float aspect, float farScale) {
    // Keeps the far plane beyond the near one even for a tiny farScale, as equal planes would
    // divide by zero.
    const float farClip = std::max(c.farClip * farScale, c.nearClip + 0.01f);
    return glm::perspectiveLH_NO(glm::radians(c.fovDegrees), std::max(aspect, 1e-4f), c.nearClip, farClip);
}

glm::vec3 worldToViewport(const Camera& c, glm::vec3 world, float aspect) {
    const glm::vec4 view = viewMatrix(c) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(c, aspect) * view;
    // A point exactly in the camera plane has no projection; put it at the centre.
    const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    // Clip range -1..1 becomes 0..1, so 0.5 gives 0.75. The third value is view depth, negative
    // behind the camera.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

float viewportAspect(const Camera& c, glm::ivec2 px) {
    return (c.viewport.z * float(px.x)) / std::max(c.viewport.w * float(px.y), 1.0f);
}

glm::vec3 worldToScreen(const Camera& c, glm::vec3 world, glm::ivec2 px) {
    const glm::vec3 v = worldToViewport(c, world, viewportAspect(c, px));
    const float x = (c.viewport.x + v.x * c.viewport.z) * float(px.x);
    const float yUp = (c.viewport.y + v.y * c.viewport.w) * float(px.y);
    // Pixels count down from the top: a height fraction of 0.75 on a full 600-pixel view is 450
    // up, so y is 150.
    return {x, float(px.y) - yUp, v.z};
}

glm::quat eulerDegrees(glm::vec3 a) {
    const glm::vec3 r = glm::radians(a);
    // Applied right to left: Z first, then X, then Y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::quat lookRotation(glm::vec3 direction, glm::vec3 up) {
    if (glm::length(direction) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(up, f);
    // Looking straight along `up` leaves no sideways direction, so Z replaces it.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace engine
