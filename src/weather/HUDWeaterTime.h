#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class HUDWeatherChange;
class SkyTimeKeeper;

// The date, time and weather screen: shows the device's date and time when it opens (the sky
// follows the device clock meanwhile), steps each value with its arrows, and on resume stores the
// choice, applies it and hands the sky back its own clock.
class HUDWeaterTime : public engine::Component {
public:
    std::array<std::string, 12> monthNames{"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                           "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    int weather = 0, hour = 0, minute = 0, amPm = 0, month = 0, day = 0, year = 0;
    engine::Ref<engine::Text> textHour, textMinute, textAmPm, textMonth, textDay, textYear;
    engine::Ref<HUDWeatherChange> weatherChange;
    engine::Ref<SkyTimeKeeper> timeChange;
    engine::Ref<engine::GameObject> hudPause;

    void onLocalTime();
    void changeHour(int value);
    void changeMinute(int value);
    void changeAMPM(int value);
    void changeDay(int value);
    void changeMonth(int value);
    void changeYear(int value);
    void changeWeaterToClear() { weather = 0; }
    void changeWeaterToFew() { weather = 1; }
    void changeWeaterToScattered() { weather = 2; }
    void changeWeaterToStorm() { weather = 3; }
    void changeWeaterToRain() { weather = 4; }
    void changeWeaterToLightRain() { weather = 5; }
    void changeWeaterToBlizzard() { weather = 6; }
    void setWeather(bool clear, bool few, bool scattered, bool storm, bool rain, bool ligthRain, bool blizzard);
    void onResume();
    void saveAll();
    void loadAll();
    void updateScreen();

    void onEnable() override;

private:
    void setClockSwitches(bool on);
};
