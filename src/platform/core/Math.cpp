/*
 * Converts between Euler angles, direction vectors and quaternions, and offers scalar helpers for
 * stepping, wrapping and blending. Angles come in and go out in degrees and are turned into
 * radians for the trigonometry. The wrapping in repeat() carries both toEuler() and deltaAngle().
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::math {

quat fromEuler(const vec3& degrees) {
    const vec3 r = glm::radians(degrees);
    const quat qx = glm::angleAxis(r.x, kRight);
    const quat qy = glm::angleAxis(r.y, kUp);
    const quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

vec3 toEuler(const quat& q0) {
    const quat q = glm::normalize(q0);
    // Rotation matrix of R = Ry * Rx * Rz; its element m[2][1] (row 1, column 2) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element just past 1, where asin gives NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Within about 0.26 degrees of straight up or down, cos(x) nearly vanishes and the atan2
    // arguments below would be mostly noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    vec3 d = glm::degrees(vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = repeat(d[i], 360.0f);
        // A tiny negative angle wraps to 360 or just under it; it is reported as 0 to stay in
        // range.
        if (d[i] >= 360.0f - 1e-4f) d[i] = 0.0f;
    }
    return d;
}

quat lookRotation(const vec3& forward, const vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return quat(1, 0, 0, 0);
    const vec3 f = forward / len;
    vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so another axis stands in: world up,
    // or world forward when f itself is steep.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

quat angleAxis(float degrees, const vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

float angleBetween(const quat& a, const quat& b) {
    // q and -q are the same rotation, so abs() picks the shorter way round.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

bool approximately(float a, float b) {
    const float eps = std::numeric_limits<float>::epsilon();
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), eps * 8.0f);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

// From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
// -20.
float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

}  // namespace engine::math
