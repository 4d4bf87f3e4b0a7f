#include "weather/HUDWeatherChange.h"

#include "platform/core/Engine.h"

void HUDWeatherChange::updateWeather() {
    const engine::Prefs& prefs = engine::Engine::current().prefs();
    weather = prefs.getInt("WEATHER_WEATHER", 0);
    hour = prefs.getInt("WEATHER_HOUR", 0);
    ampm = prefs.getInt("WEATHER_AMPM", 0);
    ++applied;
}
