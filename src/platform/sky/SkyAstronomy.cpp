#include "platform/sky/SkyAstronomy.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTilt = 23.44f;  // the earth's axial tilt in degrees

// Direction of a body on the celestial sphere seen from `latitude`, all angles in radians;
// hour angle 0 is due south (in the northern hemisphere), growing westwards.
glm::vec3 bodyDirection(float declination, float hourAngle, float latitude) {
    const float east = -std::cos(declination) * std::sin(hourAngle);
    const float north = std::sin(declination) * std::cos(latitude) - std::cos(declination) * std::cos(hourAngle) * std::sin(latitude);
    const float up = std::sin(declination) * std::sin(latitude) + std::cos(declination) * std::cos(hourAngle) * std::cos(latitude);
    return glm::normalize(glm::vec3(east, up, north));
}

// Days since 2000-01-01 of the date (proleptic Gregorian), with the hour.
double daysSince2000(const SkyCycle& c) {
    long days = 0;
    if (c.year >= 2000)
        for (int y = 2000; y < c.year; ++y) days += isLeapYear(y) ? 366 : 365;
    else
        for (int y = c.year; y < 2000; ++y) days -= isLeapYear(y) ? 366 : 365;
    return double(days + c.dayOfYear() - 1) + c.hour / 24.0;
}

float elevationDeg(glm::vec3 v) { return std::asin(glm::clamp(v.y, -1.0f, 1.0f)) * 180.0f / kPi; }

}  // namespace

SkyBodies skyBodies(const SkyCycle& raw, float latitudeDeg) {
    const SkyCycle c = raw.normalised();
    const float lat = glm::radians(glm::clamp(latitudeDeg, -89.9f, 89.9f));
    SkyBodies b;
    const float sunDecl = glm::radians(-kTilt) * std::cos(2.0f * kPi / 365.0f * float(c.dayOfYear() + 10));
    const float sunHour = glm::radians(15.0f * (c.hour - 12.0f));
    b.toSun = bodyDirection(sunDecl, sunHour, lat);
    b.sunElevationDeg = elevationDeg(b.toSun);

    // The moon lags the sun by its phase (a day's turn per synodic month) and swings across the
    // ecliptic once a sidereal month. The reference is the new moon of 6 January 2000.
    const double days = daysSince2000(c) - 5.76;
    double phase = std::fmod(days / 29.530589, 1.0);
    if (phase < 0) phase += 1.0;
    b.moonPhase = float(phase);
    const float moonDecl = glm::radians(kTilt + 5.1f) * float(std::sin(2.0 * kPi * days / 27.321661));
    const float moonHour = sunHour - float(phase) * 2.0f * kPi;
    b.toMoon = bodyDirection(moonDecl, moonHour, lat);
    b.moonElevationDeg = elevationDeg(b.toMoon);
    return b;
}
