#pragma once

#include "platform/core/Math.h"

// Small interpolation helpers of the camera steps; factors are clamped to 0 .. 1.
namespace controls::camera {

engine::quat slerp(const engine::quat& from, const engine::quat& to, float t);
engine::vec3 lerp(const engine::vec3& from, const engine::vec3& to, float t);
// Interpolates along the shorter way round, in degrees.
float lerpAngle(float from, float to, float t);
engine::vec3 moveTowards(const engine::vec3& current, const engine::vec3& target, float maxDistance);
engine::quat rotateTowards(const engine::quat& from, const engine::quat& to, float maxDegrees);
// An Euler angle (0 .. 360) as -180 .. 180, so that a view tilted up reads as a negative pitch.
float signedAngle(float degrees);
// Unit vector, or zero for a vector too short to have a direction.
engine::vec2 direction(const engine::vec2& v);

}  // namespace controls::camera
