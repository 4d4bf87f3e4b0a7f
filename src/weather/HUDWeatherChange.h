#pragma once

#include "platform/core/Component.h"

// Applies the stored date, time and weather. Stand-in: it reads the stored weather and hour into
// its fields; the sky and the rain follow them once the weather is built.
class HUDWeatherChange : public engine::Component {
public:
    int weather = 0;
    int hour = 8;
    int ampm = 1;
    int applied = 0;  // how many times the stored values were applied

    void updateWeather();
};
