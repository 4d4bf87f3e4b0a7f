#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/sky/SkyCycle.h"

class Sky;

// The sky's time keeper: follows the device's calendar and clock while its switches say so, and
// otherwise moves the sky's hour on in game time (paused with the game). The garage sky stands
// still; a drive lets it run.
class SkyTimeKeeper : public engine::Component {
public:
    bool useDeviceDate = false;
    bool useDeviceTime = false;
    bool useTimeCurve = false;      // nights pass faster than days
    bool useTimeProgression = true;
    float dayLengthInMinutes = 24.0f;  // game minutes for a whole day; 0 or less stops the clock
    engine::Ref<Sky> sky;              // the sky on the same object when unset

    // Takes the sky's current cycle as the time to keep from now on.
    void setTime();
    const SkyCycle& lastSetTime() const { return lastSet_; }
    // Hours the sky moves on per second of game time at its current sun height.
    float hoursPerSecond() const;

    static void setTimeProgression(bool on);

    void update() override;

private:
    Sky* target() const;
    SkyCycle lastSet_;
};
