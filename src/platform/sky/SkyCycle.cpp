/*
 * Calendar arithmetic on a date with a fractional hour. Out-of-range fields are repaired on a
 * copy, which the day count works from; the stored date itself is repaired only when advancing
 * leaves the current day.
 */
#include "platform/sky/SkyCycle.h"

#include <algorithm>
#include <cmath>

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) month = 1;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

SkyCycle SkyCycle::normalised() const {
    SkyCycle c = *this;
    if (!std::isfinite(c.hour)) c.hour = 12.0f;
    c.year = std::max(c.year, 1);
    if (c.month < 1 || c.month > 12) c.month = 1;
    // The day's limit depends on the month and year, so those are repaired first: 31 February 2026
    // becomes the 28th.
    c.day = std::clamp(c.day, 1, daysInMonth(c.month, c.year));
    c.hour = std::clamp(c.hour, 0.0f, 24.0f);
    return c;
}

int SkyCycle::dayOfYear() const {
    const SkyCycle c = normalised();
    int n = c.day;
    for (int m = 1; m < c.month; ++m) n += daysInMonth(m, c.year);
    return n;
}

void SkyCycle::advance(float hours) {
    if (!std::isfinite(hours)) return;
    hour += hours;
    // Within the day the date stays as given, even the year 0 that Sky takes for unset.
    if (hour >= 0.0f && hour < 24.0f) return;
    *this = [&] {
        SkyCycle c = *this;
        const float h = c.hour;
        // normalised() would cut an hour of 30 to 24 and lose the carry, so the real hour is set
        // aside and put back.
        c.hour = 12.0f;
        c = c.normalised();
        c.hour = h;
        return c;
    }();
    // Hour 23 on 31 December 2026 plus 2 makes 25, which becomes hour 1 on 1 January 2027.
    while (hour >= 24.0f) {
        hour -= 24.0f;
        if (++day > daysInMonth(month, year)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    while (hour < 0.0f) {
        hour += 24.0f;
        if (--day < 1) {
            if (--month < 1) {
                month = 12;
                // Year 1 is the floor: going back from its January lands in December of year 1
                // again.
                year = std::max(year - 1, 1);
            }
            day = daysInMonth(month, year);
        }
    }
}
