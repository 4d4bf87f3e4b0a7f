/*
 * Gives the local date and time from one of two sources held in file-wide state: a fixed moment,
 * which is the default, or the system clock. The setters switch the source for every later reader.
 * parse changes neither; it only reports what the text asked for, and the caller has to apply it.
 */
#include "platform/sky/DeviceClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/sky/SkyCycle.h"

namespace {
LocalDateTime gFixed;
bool gSystem = false;
}  // namespace

LocalDateTime DeviceClock::now() {
    if (!gSystem) return gFixed;
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void DeviceClock::setFixed(const LocalDateTime& moment) {
    gFixed = moment;
    gSystem = false;
}

void DeviceClock::useSystemClock() { gSystem = true; }
bool DeviceClock::usesSystemClock() { return gSystem; }

std::optional<LocalDateTime> DeviceClock::parse(const std::string& text, bool& systemClock) {
    systemClock = text == "now";
    // The moment returned here only signals success; systemClock carries the answer.
    if (systemClock) return LocalDateTime{};
    LocalDateTime m;
    char sep = 0;
    int used = 0;
    // %n stores the characters consumed and is not counted in the 6, so "2026-06-21 10:30x" fails
    // the length test.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &m.year, &m.month, &m.day, &sep, &m.hour, &m.minute, &used) != 6 ||
        std::size_t(used) != text.size() || (sep != ' ' && sep != 'T'))
        return std::nullopt;
    if (m.year < 1 || m.month < 1 || m.month > 12 || m.day < 1 || m.day > daysInMonth(m.month, m.year) || m.hour < 0 ||
        m.hour > 23 || m.minute < 0 || m.minute > 59)
        return std::nullopt;
    return m;
}
