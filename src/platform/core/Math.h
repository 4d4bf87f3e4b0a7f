#pragma once

#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using glm::mat4;

namespace math {

constexpr vec3 kForward{0, 0, 1};
constexpr vec3 kUp{0, 1, 0};
constexpr vec3 kRight{1, 0, 0};

// Euler angles in degrees, applied Z first, then X, then Y (about world axes).
quat fromEuler(const vec3& degrees);
// Inverse of fromEuler; each angle in [0, 360).
vec3 toEuler(const quat& rotation);
// Rotation whose +z axis points along forward and whose +y axis leans toward up.
quat lookRotation(const vec3& forward, const vec3& up = kUp);
quat angleAxis(float degrees, const vec3& axis);
float angleBetween(const quat& a, const quat& b);  // degrees

// Float near-equality in the manner of game engines: relative, with a tiny absolute floor.
bool approximately(float a, float b);
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);
float deltaAngle(float current, float target);  // degrees in (-180, 180]
float clamp01(float v);
float lerp(float a, float b, float t);
float inverseLerp(float a, float b, float v);

// Bit for bit, so a kept result is exactly the one the maths would give again (signed zeros too).
template <class T> bool sameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace math
}  // namespace engine
