/*
 * Wraps the math library's interpolation with clamped factors and guards against tiny lengths and
 * angles, so that a large step ends on the target and nothing is divided by zero.
 */
#include "controls/camera/CameraMath.h"

#include <cmath>

namespace controls::camera {

using engine::quat;
using engine::vec2;
using engine::vec3;

quat slerp(const quat& from, const quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, engine::math::clamp01(t)));
}

vec3 lerp(const vec3& from, const vec3& to, float t) { return glm::mix(from, to, engine::math::clamp01(t)); }

float lerpAngle(float from, float to, float t) {
    // The result is not wrapped: 350 to 10 at 0.5 gives 350 + 20 * 0.5 = 360.
    return from + engine::math::deltaAngle(from, to) * engine::math::clamp01(t);
}

vec3 moveTowards(const vec3& current, const vec3& target, float maxDistance) {
    const vec3 d = target - current;
    const float length = glm::length(d);
    if (length <= maxDistance || length < 1e-6f) return target;
    return current + d / length * maxDistance;
}

quat rotateTowards(const quat& from, const quat& to, float maxDegrees) {
    const float angle = engine::math::angleBetween(from, to);
    if (angle < 1e-4f) return to;
    // For 90 degrees apart and a limit of 30 the factor is a third; a limit beyond the angle is
    // capped at 1.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

float signedAngle(float degrees) { return engine::math::deltaAngle(0.0f, degrees); }

vec2 direction(const vec2& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : vec2(0.0f);
}

}  // namespace controls::camera
