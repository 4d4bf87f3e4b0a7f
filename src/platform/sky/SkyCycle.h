#pragma once

// The sky's date and hour: what the sun, the moon and the stars are placed by.
struct SkyCycle {
    float hour = 12.0f;  // 0 .. 24, minutes as the fraction
    int day = 1;
    int month = 1;       // 1 .. 12
    int year = 2026;

    // Moves on by `hours` (may be negative), carrying over into the date.
    void advance(float hours);
    // The date as given may be out of range (day 0, year 0 from empty settings); this is the
    // date the astronomy uses.
    SkyCycle normalised() const;
    int dayOfYear() const;  // 1 .. 366 of the normalised date
};

// Gregorian; a month outside 1 .. 12 counts as January.
int daysInMonth(int month, int year);
bool isLeapYear(int year);
