/*
 * Checks the sky from the calendar to the colours: where the sun stands for a date and hour, how a
 * cycle carries over midnight, which look follows from sun, moon and weather, and how a clock text
 * is parsed. The tests call these parts directly and need no window or engine. A SkyCycle is
 * written as hour, day, month, year, and skyBodies also takes the latitude in degrees, here 48
 * north.
 */
#include <gtest/gtest.h>

#include "platform/sky/DeviceClock.h"
#include "platform/sky/SkyAstronomy.h"
#include "platform/sky/SkyCycle.h"
#include "platform/sky/SkyLook.h"

namespace {

TEST(SkyAstronomy, SunStandsWhereCentralEuropeSeesIt) {
    struct Case {
        SkyCycle cycle;
        float minElevation, maxElevation;
        const char* what;
    };
    // Noon elevation is 90 minus the latitude plus the sun's declination: 65.4 in June and 18.6 in
    // December. At midnight in June the sun stands as far below the horizon as it stands above it
    // on a December noon, about -18.6. The ranges leave a degree or more around such values, and
    // several degrees near sunrise and sunset, where the sun climbs or sinks quickly.
    const Case cases[] = {
        {{12.0f, 21, 6, 2026}, 64.0f, 66.0f, "midsummer noon: 90 - 48 + 23.4"},
        {{12.0f, 21, 12, 2026}, 17.5f, 19.5f, "midwinter noon: 90 - 48 - 23.4"},
        {{0.0f, 21, 6, 2026}, -20.0f, -18.0f, "midsummer midnight stays in twilight"},
        {{20.0f, 21, 6, 2026}, -3.0f, 3.0f, "midsummer sunset near 8 PM"},
        {{7.0f, 21, 12, 2026}, -11.0f, -4.0f, "before eight on a winter morning the sun is still down"},
    };
    for (const Case& c : cases) {
        const SkyBodies b = skyBodies(c.cycle, 48.0f);
        EXPECT_GE(b.sunElevationDeg, c.minElevation) << c.what;
        EXPECT_LE(b.sunElevationDeg, c.maxElevation) << c.what;
    }
    // The morning sun is in the east (+x), the evening sun in the west, noon due south (-z).
    EXPECT_GT(skyBodies({8.0f, 21, 6, 2026}, 48.0f).toSun.x, 0.5f);
    EXPECT_LT(skyBodies({16.0f, 21, 6, 2026}, 48.0f).toSun.x, -0.5f);
    EXPECT_LT(skyBodies({12.0f, 21, 6, 2026}, 48.0f).toSun.z, 0.0f);
}

TEST(SkyAstronomy, UnsetDatesFromEmptySettingsStillPlaceTheSun) {
    // Empty settings give day 0, year 0 and hour 24; none of it may give NaN.
    const SkyBodies b = skyBodies({24.0f, 0, 1, 0}, 48.0f);
    EXPECT_TRUE(std::isfinite(b.sunElevationDeg));
    EXPECT_TRUE(std::isfinite(b.moonElevationDeg));
    // Hour 24 has to act as midnight, when the sun at this latitude is below the horizon on every
    // day of the year.
    EXPECT_LT(b.sunElevationDeg, 0.0f);
}

TEST(SkyCycle, AdvanceCarriesIntoTheDate) {
    struct Case {
        SkyCycle from;
        float hours;
        SkyCycle to;
    };
    // 23.5 plus 1 gives 24.5, which becomes 0.5 on the next day and here also turns the month and
    // year. 2024 is a leap year, so 28 February is followed by the 29th; 2026 is not, so going
    // back from 1 March lands on the 28th.
    const Case cases[] = {
        {{23.5f, 31, 12, 2026}, 1.0f, {0.5f, 1, 1, 2027}},
        {{23.0f, 28, 2, 2024}, 2.0f, {1.0f, 29, 2, 2024}},
        {{0.5f, 1, 3, 2026}, -1.0f, {23.5f, 28, 2, 2026}},
        {{10.0f, 5, 5, 2026}, 0.25f, {10.25f, 5, 5, 2026}},
    };
    for (const Case& c : cases) {
        SkyCycle s = c.from;
        s.advance(c.hours);
        EXPECT_NEAR(s.hour, c.to.hour, 1e-4f);
        EXPECT_EQ(s.day, c.to.day);
        EXPECT_EQ(s.month, c.to.month);
        EXPECT_EQ(s.year, c.to.year);
    }
}

TEST(SkyLook, ColoursFollowTheSunAndTheWeather) {
    // The first two values are the elevations of sun and moon in degrees. Storm and fog keep the
    // noon elevations, so their differences from noon come from the weather alone; night swaps the
    // two bodies, which makes the moon the light source.
    const SkyLook noon = skyLook({60.0f, -30.0f, 0.5f, CloudCover::None, Atmosphere::Clear, RainKind::None});
    const SkyLook dusk = skyLook({0.0f, -30.0f, 0.5f, CloudCover::None, Atmosphere::Clear, RainKind::None});
    const SkyLook night = skyLook({-30.0f, 30.0f, 0.5f, CloudCover::None, Atmosphere::Clear, RainKind::None});
    const SkyLook storm = skyLook({60.0f, -30.0f, 0.5f, CloudCover::Overcast, Atmosphere::Storm, RainKind::Heavy});
    const SkyLook fog = skyLook({60.0f, -30.0f, 0.5f, CloudCover::Scattered, Atmosphere::Fog, RainKind::None});
    EXPECT_GT(noon.zenith.b, noon.zenith.r) << "a blue noon sky";
    EXPECT_GT(dusk.horizon.r, dusk.horizon.b) << "a warm horizon at sunset";
    EXPECT_GT(noon.lightIntensity, 0.9f);
    EXPECT_TRUE(night.lightFromMoon);
    EXPECT_LT(night.lightIntensity, 0.2f);
    EXPECT_GT(night.stars, 0.9f);
    EXPECT_EQ(noon.stars, 0.0f);
    EXPECT_LT(storm.lightIntensity, noon.lightIntensity * 0.6f);
    EXPECT_NEAR(storm.cloudAlpha, 0.97f, 1e-6f);
    // Exactly zero, as no cloud cover must leave no faint layer over the sky.
    EXPECT_EQ(noon.cloudAlpha, 0.0f);
    EXPECT_LT(fog.fogEnd, noon.fogEnd * 0.3f) << "fog closes in";
    EXPECT_LT(storm.fogEnd, noon.fogEnd);
}

TEST(DeviceClock, ParsesTheLaunchFlag) {
    struct Case {
        const char* text;
        bool ok, system;
        int hour, minute;
    };
    // A date that the calendar lacks, an hour of 24 and trailing characters are all refused, so
    // the whole text has to match. "now" succeeds with the system flag set, and its hour and
    // minute are not compared because they depend on the device.
    const Case cases[] = {
        {"now", true, true, 0, 0},
        {"2026-06-21 08:00", true, false, 8, 0},
        {"2026-06-21T23:59", true, false, 23, 59},
        {"2026-02-30 10:00", false, false, 0, 0},
        {"2026-06-21 24:00", false, false, 0, 0},
        {"tomorrow", false, false, 0, 0},
        {"2026-06-21 08:00x", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a flag set by "now" cannot carry over into the next one.
        bool system = false;
        const auto m = DeviceClock::parse(c.text, system);
        EXPECT_EQ(m.has_value(), c.ok) << c.text;
        EXPECT_EQ(system, c.system) << c.text;
        if (m && !system) {
            EXPECT_EQ(m->hour, c.hour) << c.text;
            EXPECT_EQ(m->minute, c.minute) << c.text;
        }
    }
}

}  // namespace
