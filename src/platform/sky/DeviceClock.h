#pragma once

#include <optional>
#include <string>

// The device's local calendar and clock, injected so that a headless run reads the same time every
// time: a fixed moment unless the launcher asks for the real clock or another fixed one.
struct LocalDateTime {
    int year = 2026;
    int month = 6;   // 1 .. 12
    int day = 21;
    int hour = 10;   // 0 .. 23
    int minute = 30;
    int second = 0;
};

class DeviceClock {
public:
    static LocalDateTime now();
    static void setFixed(const LocalDateTime& moment);
    static void useSystemClock();
    static bool usesSystemClock();
    // "now", or "YYYY-MM-DD HH:MM" (also with a 'T' between date and time); nothing when malformed.
    static std::optional<LocalDateTime> parse(const std::string& text, bool& systemClock);
};
