/*
 * Registers one callback that reads the sky and the applied weather each time it runs. It captures
 * nothing and looks the objects up itself, so registering needs no loaded scene.
 */
#include "weather/WeatherRunSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "shared/RunSummary.h"
#include "platform/core/Engine.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyWeather.h"
#include "weather/HUDWeatherChange.h"

namespace weather {

void registerRunSummaryFields() {
    static bool added = false;
    if (added) return;
    added = true;
    shared::RunSummary::addField([](nlohmann::json& j) {
        engine::World& w = engine::Engine::current().world();
        const Sky* sky = w.findObjectOfType<Sky>(true);
        const HUDWeatherChange* applier = w.findObjectOfType<HUDWeatherChange>(true);
        // Two decimals: 13.4567 becomes 1346 / 100 = 13.46. Without a sky the key is still
        // written, as null.
        j["sky_hour"] = sky ? nlohmann::json(std::round(sky->cycle.hour * 100.0) / 100.0) : nlohmann::json();
        // Can read 999 if sampled during a weather update.
        j["weather"] = applier ? nlohmann::json(applier->weather) : nlohmann::json();
        j["rain"] = int(SkyWeather::rain);
        j["sun_elevation_deg"] = sky ? nlohmann::json(std::round(sky->sunElevationDeg() * 10.0) / 10.0) : nlohmann::json();
        j["is_night"] = sky ? nlohmann::json(sky->isNight()) : nlohmann::json();
    });
}

}  // namespace weather
