/*
 * Turns the stored date, time and weather choice into sky settings. updateWeather reads
 * preferences, converts the values into the HasToBe fields, copies the date and hour to the sky's
 * cycle and lets applyKind set clouds, atmosphere and rain from a table. The choice must therefore
 * be saved before updateWeather is called.
 */
#include "weather/HUDWeatherChange.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyWeather.h"

namespace {

// One row of the table below. The stored weather number is the row index, so the rows must keep
// the order of the screen's weather setters.
struct WeatherKind {
    CloudCover clouds;
    Atmosphere atmosphere;
    RainKind rain;
};

// Clear, few, scattered, storm, rain, light rain, blizzard.
const WeatherKind kKinds[] = {
    {CloudCover::None, Atmosphere::Clear, RainKind::None},
    {CloudCover::Few, Atmosphere::Clear, RainKind::None},
    {CloudCover::Scattered, Atmosphere::Clear, RainKind::None},
    {CloudCover::Overcast, Atmosphere::Storm, RainKind::Heavy},
    {CloudCover::Broken, Atmosphere::Fog, RainKind::Medium},
    {CloudCover::Scattered, Atmosphere::Fog, RainKind::Light},
    {CloudCover::Scattered, Atmosphere::Fog, RainKind::None},
};

}  // namespace

float HUDWeatherChange::skyHour(int hour, int minute, int amPm) {
    // 3:30 with amPm -1 gives 0.5 + 15 = 15.5. Anything but 1 adds twelve hours.
    return float(minute) / 60.0f + float(amPm == 1 ? hour : hour + 12);
}

void HUDWeatherChange::applyKind(int kind, SkyWeather* manager) {
    // The screen's "none chosen" value 7 ends here and leaves clouds and rain as they were.
    if (kind < 0 || kind >= int(std::size(kKinds))) return;
    const WeatherKind& k = kKinds[kind];
    if (manager) {
        manager->clouds = k.clouds;
        manager->atmosphere = k.atmosphere;
    }
    // Rain is static, so it is set even without a manager.
    SkyWeather::rain = k.rain;
}

void HUDWeatherChange::updateWeather() {
    const engine::Prefs& prefs = engine::Engine::current().prefs();
    // A value no screen writes is reported by key; the sky still takes it, within its own range.
    const auto read = [&](const char* suffix, int lo, int hi) {
        // A missing key reads as 0, which lies within every range used below and is not reported.
        const int v = prefs.getInt(prefixWeather + suffix, 0);
        if (v < lo || v > hi)
            engine::Log::error("preferences: " + prefixWeather + suffix + " = " + std::to_string(v) + " is outside " +
                               std::to_string(lo) + " .. " + std::to_string(hi));
        return v;
    };
    const int hour = read("HOUR", 0, 12), minute = read("MINUTE", 0, 59), month = read("MONTH", 0, 11),
              day = read("DAY", 0, 31), year = read("YEAR", 0, 1000000), amPm = read("AMPM", -1, 1),
              kind = read("WEATHER", 0, 7);
    weather = 999;
    // Stored months run from 0 to 11 and the sky's from 1 to 12; a stored value above 11 becomes
    // January.
    monthHasToBe = month + 1 > 12 ? 1 : month + 1;
    dayHasToBe = day;
    yearHasToBe = year;
    hourHasToBe = skyHour(hour, minute, amPm);
    weatherHasToBe = kind;
    if (Sky* s = sky.get()) {
        s->cycle.hour = hourHasToBe;
        s->cycle.month = monthHasToBe;
        s->cycle.day = dayHasToBe;
        s->cycle.year = yearHasToBe;
    }
    SkyWeather* manager = weatherManager.get();
    // Cleared before the table is applied, so a kind without a row still ends with a clear
    // atmosphere.
    if (manager) manager->atmosphere = Atmosphere::Clear;
    weather = weatherHasToBe;
    applyKind(weather, manager);
}
