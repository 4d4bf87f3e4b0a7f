/*
 * Turns plain readings into instrument texts and needle angles, keeping no state between calls.
 */
#include "controls/hud/GPSReadouts.h"

#include <cmath>
#include <cstdio>

namespace controls::hud {
namespace {

// The default rounding mode rounds halves to even.
long roundHalfEven(double v) { return static_cast<long>(std::nearbyint(v)); }

}  // namespace

std::string truckSpeedText(float kmh) {
    const float whole = std::floor(kmh);
    if (whole < 1.0f) return "0";
    return std::to_string(static_cast<long>(whole)) + " Km/h";
}

std::string distanceText(float km) {
    // Written as a negated test so that NaN also ends up as "0".
    if (!(km > 0.0f)) return "0";
    if (km > 1.0f) return std::to_string(static_cast<long>(std::floor(km))) + " Km";
    char buffer[32];
    // Rounding to tenths comes first, so halves go to even: 0.25 km gives 2.5, then 2, and prints
    // "0.2 Km".
    std::snprintf(buffer, sizeof buffer, "%.1f Km", static_cast<double>(roundHalfEven(km * 10.0) ) / 10.0);
    return buffer;
}

std::string timeText(float km, float kmh) {
    if (std::floor(kmh) < 1.0f) return "-";
    const long minutes = roundHalfEven(static_cast<double>(km) / static_cast<double>(kmh) * 60.0);
    if (minutes <= 60) return std::to_string(minutes) + " min";
    // Hours are rounded from the rounded minutes: 90 min is 1.5 and shows "2 h", and 150 min is
    // 2.5 and also shows "2 h".
    return std::to_string(roundHalfEven(static_cast<double>(minutes) / 60.0)) + " h";
}

float speedometerNeedleDegrees(float kmh, float maxDisplayedSpeed, float needleOffset) {
    // The full range spans 180 degrees downwards from the offset: 90 on a 180 dial turns the
    // needle by -90.
    return kmh * -180.0f / maxDisplayedSpeed + needleOffset;
}

float tachometerNeedleDegrees(float rpmShown, float maxDisplayedRMP, float needleOffset) {
    return needleOffset + (1000.0f - 330.0f * rpmShown) / maxDisplayedRMP;
}

}  // namespace controls::hud
