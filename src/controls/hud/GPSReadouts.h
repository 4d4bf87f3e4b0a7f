#pragma once

#include <string>

// The texts and needle angles of the driving instruments, as plain functions of their readings.
namespace controls::hud {

// Whole km/h rounded down, "0" below 1 km/h (also while reversing).
std::string truckSpeedText(float kmh);
// Whole kilometres rounded down above 1 km, one decimal at or below, "0" once there.
std::string distanceText(float km);
// Minutes to go at this speed (halves to even), hours beyond an hour, "-" at a standstill.
std::string timeText(float km, float kmh);

float speedometerNeedleDegrees(float kmh, float maxDisplayedSpeed, float needleOffset);
float tachometerNeedleDegrees(float rpmShown, float maxDisplayedRMP, float needleOffset);

}  // namespace controls::hud
