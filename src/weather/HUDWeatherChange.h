#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Sky;
class SkyWeather;

// Applies the stored date, time and weather to the sky: the date and hour to the sky's cycle,
// cloud cover and atmosphere to its weather manager, the rain kind to the manager's global.
class HUDWeatherChange : public engine::Component {
public:
    static inline const std::string prefixWeather = "WEATHER_";

    int monthHasToBe = 1, dayHasToBe = 0, yearHasToBe = 0;
    float hourHasToBe = 12.0f;
    int weatherHasToBe = 0;
    int weather = 0;  // the kind applied; 999 while an update is in progress
    engine::Ref<Sky> sky;
    engine::Ref<SkyWeather> weatherManager;

    void updateWeather();
    // The sky hour of a 12-hour dial: AM/PM 1 is AM, anything else PM (12 AM is noon).
    static float skyHour(int hour, int minute, int amPm);
    // Cloud cover, atmosphere and rain of a weather kind 0 .. 6 onto the manager; another kind
    // leaves the clear atmosphere alone and the clouds and rain as they were.
    static void applyKind(int kind, SkyWeather* manager);
};
