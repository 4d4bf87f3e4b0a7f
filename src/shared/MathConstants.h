/*
 * Pi and the degree-radian factors as floats, the factors divided in double before narrowing.
 */
#pragma once

#include <numbers>

namespace shared {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = static_cast<float>(std::numbers::pi / 180.0);
inline constexpr float kRadToDeg = static_cast<float>(180.0 / std::numbers::pi);

}  // namespace shared
