/*
 * Holds the chosen date, 12-hour time and weather, draws them in labels and keeps them in
 * preferences. In the change methods 1 and -1 step a value, while 0 only checks and redraws it. A
 * year change runs on into the month and a month change into the day, so the day is fitted to the
 * new month. On resume the values pass through preferences to the weather applier, not by direct
 * call.
 */
#include "weather/HUDWeaterTime.h"

#include "platform/core/Engine.h"
#include "platform/sky/DeviceClock.h"
#include "platform/sky/SkyCycle.h"
#include "platform/sky/SkyTimeKeeper.h"
#include "platform/ui/Text.h"
#include "weather/HUDWeatherChange.h"

namespace {

void show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->setText(text);
}

}  // namespace

void HUDWeaterTime::onEnable() { onLocalTime(); }

void HUDWeaterTime::setClockSwitches(bool on) {
    if (SkyTimeKeeper* keeper = timeChange.get()) {
        keeper->useDeviceDate = on;
        keeper->useDeviceTime = on;
        keeper->useTimeCurve = on;
    }
}

void HUDWeaterTime::onLocalTime() {
    setClockSwitches(true);
    const LocalDateTime now = DeviceClock::now();
    // Hours 0 to 12 are kept with amPm 1, and 13 to 23 become 1 to 11 with -1.
    // HUDWeatherChange::skyHour reverses this: 15 is stored as 3 with -1 and comes back as 15.
    if (now.hour < 13) {
        hour = now.hour;
        amPm = 1;
    } else {
        hour = now.hour - 12;
        amPm = -1;
    }
    minute = now.minute;
    year = now.year;
    day = now.day;
    // Months are kept from 0 to index monthNames, so daysInMonth and the sky need one added.
    month = now.month - 1;
    show(textHour, std::to_string(hour));
    show(textMinute, std::to_string(minute));
    show(textYear, std::to_string(year));
    show(textDay, std::to_string(day));
    show(textAmPm, amPm == -1 ? "PM" : "AM");
    show(textMonth, monthNames[std::size_t(month >= 0 && month < 12 ? month : 0)]);
}

void HUDWeaterTime::changeYear(int value) {
    if (value == -1) {
        year -= 1;
        // Stepping below 1990 wraps to the device's current year; there is no upper limit.
        if (year < 1990) year = DeviceClock::now().year;
    } else if (value == 1) {
        year += 1;
    }
    show(textYear, std::to_string(year));
    // Refits the day as well: 29 February 2024 stepped to 2025 becomes the 28th.
    changeMonth(0);
}

void HUDWeaterTime::changeMonth(int value) {
    if (value == -1) month = month <= 0 ? 11 : month - 1;
    else if (value == 1) month = month >= 11 ? 0 : month + 1;
    // A stored month no screen wrote still shows a name.
    if (month < 0 || month > 11) month = 0;
    show(textMonth, monthNames[std::size_t(month)]);
    changeDay(0);
}

void HUDWeaterTime::changeDay(int value) {
    // Year 0 is what loadAll gives when nothing is stored; it is replaced before the month's
    // length is worked out.
    if (year == 0) year = 2017;
    const int n = daysInMonth(month + 1, year);
    // Steps wrap inside the month: one up from 31 January gives 1 January, not February.
    if (value == -1) day = day <= 1 ? n : day - 1;
    else if (value == 1) day = day >= n ? 1 : day + 1;
    else if (day > n) day = n;
    show(textDay, std::to_string(day));
}

void HUDWeaterTime::changeHour(int value) {
    // Wraps between 1 and 12 without touching amPm. An hour of 0, taken from the device at
    // midnight, steps up to 1 or down to 12.
    if (value == -1) hour = hour <= 1 ? 12 : hour - 1;
    else if (value == 1) hour = hour >= 12 ? 1 : hour + 1;
    show(textHour, std::to_string(hour));
}

void HUDWeaterTime::changeMinute(int value) {
    if (value == -1) minute = minute <= 0 ? 59 : minute - 1;
    else if (value == 1) minute = minute >= 59 ? 0 : minute + 1;
    std::string shown = std::to_string(minute);
    if (minute < 10) shown.insert(shown.begin(), '0');
    show(textMinute, shown);
}

void HUDWeaterTime::changeAMPM(int value) {
    // Either arrow flips the half of the day: an arrow whose value is already held switches to the
    // opposite, otherwise its value is taken.
    if (amPm == 1 && value == 1) amPm = -1;
    else if (amPm == -1 && value == -1) amPm = 1;
    else if (value != 0) amPm = value;
    show(textAmPm, amPm == -1 ? "PM" : "AM");
}

void HUDWeaterTime::setWeather(bool clear, bool few, bool scattered, bool storm, bool rain, bool ligthRain, bool blizzard) {
    const bool flags[] = {clear, few, scattered, storm, rain, ligthRain, blizzard};
    // 7 stands for no flag set; if several are set, the first in the list wins.
    weather = 7;
    for (int i = 0; i < 7; ++i)
        if (flags[i]) {
            weather = i;
            break;
        }
}

void HUDWeaterTime::saveAll() {
    engine::Prefs& prefs = engine::Engine::current().prefs();
    // updateWeather reads the same prefix and suffixes, so a key renamed here must change there
    // and in loadAll.
    const std::string& p = HUDWeatherChange::prefixWeather;
    prefs.setInt(p + "HOUR", hour);
    prefs.setInt(p + "MINUTE", minute);
    prefs.setInt(p + "AMPM", amPm);
    prefs.setInt(p + "MONTH", month);
    prefs.setInt(p + "DAY", day);
    prefs.setInt(p + "YEAR", year);
    prefs.setInt(p + "WEATHER", weather);
    prefs.save();
}

void HUDWeaterTime::loadAll() {
    const engine::Prefs& prefs = engine::Engine::current().prefs();
    const std::string& p = HUDWeatherChange::prefixWeather;
    hour = prefs.getInt(p + "HOUR", 0);
    minute = prefs.getInt(p + "MINUTE", 0);
    amPm = prefs.getInt(p + "AMPM", 0);
    month = prefs.getInt(p + "MONTH", 0);
    day = prefs.getInt(p + "DAY", 0);
    year = prefs.getInt(p + "YEAR", 0);
    weather = prefs.getInt(p + "WEATHER", 0);
}

void HUDWeaterTime::updateScreen() {
    loadAll();
    changeYear(0);
    changeMonth(0);
    changeDay(0);
    changeAMPM(0);
    changeHour(0);
    changeMinute(0);
    // Passing the loaded value through the flags keeps 0 to 6 and turns anything else into 7.
    setWeather(weather == 0, weather == 1, weather == 2, weather == 3, weather == 4, weather == 5, weather == 6);
}

void HUDWeaterTime::onResume() {
    HUDWeatherChange* applier = weatherChange.get();
    if (!applier) return;
    // The device switches go off first, so the sky clock stops following the device before the
    // chosen time is set. saveAll must come before updateWeather, which reads preferences and not
    // these fields.
    setClockSwitches(false);
    saveAll();
    applier->updateWeather();
    updateScreen();
    if (SkyTimeKeeper* keeper = timeChange.get()) keeper->setTime();
}
