/*
 * Computes the sky's colours, light, fog and disc visibility purely from the sun's height, the
 * moon and the weather. The sun's height picks base colours from a key table; cloud, rain and
 * storm are folded into one wash factor that greys and dims what follows. The horizon must be
 * final before the ground, cloud and fog colours, which are derived from it.
 */
#include "platform/sky/SkyLook.h"

#include <algorithm>
#include <cmath>

namespace {

// One row of the table. Rows must rise strictly in elevation, because the search walks upwards and
// the blend divides by the gap between neighbours.
struct Key {
    float elevation;
    glm::vec3 zenith, horizon;
};

// Sky colours through the day by sun height: night, deep twilight, the red band at sunrise and
// sunset, the low morning sun, full day.
const Key kKeys[] = {
    {-90.0f, {0.005f, 0.008f, 0.025f}, {0.015f, 0.02f, 0.045f}},
    {-14.0f, {0.005f, 0.008f, 0.025f}, {0.015f, 0.02f, 0.045f}},
    {-6.0f, {0.04f, 0.06f, 0.17f}, {0.3f, 0.2f, 0.24f}},
    {-1.0f, {0.12f, 0.17f, 0.36f}, {0.86f, 0.44f, 0.22f}},
    {4.0f, {0.2f, 0.32f, 0.58f}, {0.96f, 0.66f, 0.42f}},
    {14.0f, {0.22f, 0.4f, 0.74f}, {0.78f, 0.8f, 0.84f}},
    {30.0f, {0.2f, 0.42f, 0.8f}, {0.72f, 0.83f, 0.93f}},
    {90.0f, {0.18f, 0.4f, 0.82f}, {0.7f, 0.82f, 0.94f}},
};

// Rises from 0 at a to 1 at b and stays flat outside; a and b must differ.
float ramp(float x, float a, float b) { return std::clamp((x - a) / (b - a), 0.0f, 1.0f); }

// The weights add up to 1, so l is the colour's brightness; the result is a faintly blue grey at
// level times that.
glm::vec3 grey(glm::vec3 c, float level) {
    const float l = glm::dot(c, glm::vec3(0.3f, 0.55f, 0.15f));
    return glm::vec3(l * level) * glm::vec3(0.96f, 0.98f, 1.02f);
}

}  // namespace

SkyLook skyLook(const SkyInputs& in) {
    SkyLook s;
    // A NaN would pass through clamp and spoil each colour, so a non-finite height counts as 45
    // degrees, plain day.
    const float e = std::isfinite(in.sunElevationDeg) ? std::clamp(in.sunElevationDeg, -90.0f, 90.0f) : 45.0f;
    // Starts at 1 so that a row below exists, and stops at the first key not under e: 9 degrees
    // falls between 4 and 14, giving t = 0.5.
    std::size_t i = 1;
    while (i + 1 < std::size(kKeys) && kKeys[i].elevation < e) ++i;
    const Key& a = kKeys[i - 1];
    const Key& b = kKeys[i];
    const float t = ramp(e, a.elevation, b.elevation);
    s.zenith = glm::mix(a.zenith, b.zenith, t);
    s.horizon = glm::mix(a.horizon, b.horizon, t);

    const float cover = float(int(in.clouds)) / 4.0f;
    const bool storm = in.atmosphere == Atmosphere::Storm;
    const float rain = float(int(in.rain)) / 3.0f;
    // Cloud and rain wash the colour out of the sky and dim it.
    const float wash = std::clamp(cover * 0.75f + rain * 0.25f + (storm ? 0.2f : 0.0f), 0.0f, 1.0f);
    // Full cover with heavy rain in a storm clamps wash to 1, and dim drops to its lowest, 0.5.
    const float dim = 1.0f - 0.35f * wash - (storm ? 0.15f : 0.0f);
    s.zenith = glm::mix(s.zenith, grey(s.zenith, 1.6f), wash) * dim;
    s.horizon = glm::mix(s.horizon, grey(s.horizon, 0.95f), wash) * dim;
    if (in.atmosphere == Atmosphere::Dust) s.horizon = glm::mix(s.horizon, glm::vec3(0.75f, 0.62f, 0.42f) * dim, 0.6f);

    // The light: the sun by day, fading through twilight; the moon at night, by its phase.
    const float day = ramp(e, -4.0f, 16.0f);
    const float warm = 1.0f - ramp(e, 0.0f, 25.0f);
    const float overcast = 1.0f - 0.7f * wash;
    // The sun's ramp reaches 0 at -2 degrees, so its light has faded out before the direction
    // switches to the moon.
    if (e > -2.0f) {
        s.lightColour = glm::mix(glm::vec3(1.0f, 0.96f, 0.88f), glm::vec3(1.0f, 0.55f, 0.3f), warm);
        s.lightIntensity = ramp(e, -2.0f, 12.0f) * overcast;
    } else {
        // 1 at full moon (phase 0.5) and 0 at new moon; a quarter, 0.25, gives 0.5 and so a
        // strength of 0.09 before the moon's height and the clouds reduce it.
        const float full = 1.0f - std::abs(in.moonPhase - 0.5f) * 2.0f;
        s.lightFromMoon = true;
        s.lightColour = {0.55f, 0.65f, 0.9f};
        s.lightIntensity = in.moonElevationDeg > 0.0f ? (0.04f + 0.1f * full) * ramp(in.moonElevationDeg, 0.0f, 10.0f) * overcast : 0.0f;
    }
    s.ambientSky = glm::mix(glm::vec3(0.035f, 0.04f, 0.07f), glm::vec3(0.42f, 0.48f, 0.58f), day);
    s.ambientGround = glm::mix(glm::vec3(0.02f, 0.02f, 0.025f), glm::vec3(0.22f, 0.2f, 0.17f), day);
    // Under cloud the light comes from the whole sky instead of the sun.
    s.ambientSky = glm::mix(s.ambientSky, grey(s.ambientSky, 1.25f), wash) * (1.0f - 0.2f * wash);
    // warm is 0 from 25 degrees up and day is 0 from -4 down, so the tint shows only around a low
    // sun.
    s.ambientSky = glm::mix(s.ambientSky, s.ambientSky * glm::vec3(1.1f, 0.9f, 0.8f), warm * day);
    s.ground = s.horizon * 0.55f;

    // Stars appear as the sun sinks from -5 to -14 degrees; full cover hides them altogether.
    s.stars = (1.0f - ramp(e, -14.0f, -5.0f)) * std::clamp(1.0f - cover * 1.1f, 0.0f, 1.0f);
    s.sunDisc = std::clamp(1.0f - wash * 1.2f, 0.0f, 1.0f) * ramp(e, -1.5f, 0.5f);
    s.moonDisc = std::clamp(1.0f - wash * 1.2f, 0.0f, 1.0f) * (1.0f - day) * ramp(in.moonElevationDeg, -1.0f, 1.0f);

    static const float kCloudAlpha[] = {0.0f, 0.3f, 0.55f, 0.8f, 0.97f};
    // Clamped so that an unexpected cloud value cannot index outside the table.
    s.cloudAlpha = kCloudAlpha[std::clamp(int(in.clouds), 0, 4)];
    const glm::vec3 litCloud = glm::mix(glm::vec3(1.0f, 0.7f, 0.5f), glm::vec3(1.0f), 1.0f - warm);
    s.cloudColour = glm::mix(s.horizon * 0.6f + s.zenith * 0.2f, litCloud, day) * (1.0f - 0.45f * wash);

    // Fog by atmosphere; rain closes it in further.
    static const float kFog[][2] = {{150.0f, 900.0f}, {50.0f, 420.0f}, {40.0f, 360.0f}, {10.0f, 200.0f}};
    const auto& f = kFog[std::clamp(int(in.atmosphere), 0, 3)];
    // Heavy rain has rain = 1, so the first row's 150 to 900 closes in to 105 to 585.
    s.fogStart = f[0] * (1.0f - 0.3f * rain);
    s.fogEnd = f[1] * (1.0f - 0.35f * rain);
    s.fogColour = s.horizon;
    if (in.atmosphere == Atmosphere::Fog) s.fogColour = glm::mix(s.horizon, grey(s.horizon, 1.0f), 0.7f);
    return s;
}
