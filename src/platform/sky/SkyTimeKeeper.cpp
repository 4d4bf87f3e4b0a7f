/*
 * Each update either copies the device's date and time into the target sky's cycle or moves that
 * cycle on by game time. Device time wins over progression, while the device date alone still lets
 * the hour run on. Without a target sky, nothing happens.
 */
#include "platform/sky/SkyTimeKeeper.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sky/DeviceClock.h"
#include "platform/sky/Sky.h"

void SkyTimeKeeper::setTimeProgression(bool on) {
    if (auto* keeper = engine::world().findObjectOfType<SkyTimeKeeper>(true)) keeper->useTimeProgression = on;
}

Sky* SkyTimeKeeper::target() const {
    if (Sky* s = sky.get()) return s;
    return getComponent<Sky>();
}

void SkyTimeKeeper::setTime() {
    if (Sky* s = target()) lastSet_ = s->cycle;
}

float SkyTimeKeeper::hoursPerSecond() const {
    if (dayLengthInMinutes <= 0.0f) return 0.0f;
    // A 24 minute day gives 24 / 1440, so one sky hour passes in 60 seconds.
    float rate = 24.0f / (dayLengthInMinutes * 60.0f);
    const Sky* s = target();
    if (useTimeCurve && s && s->sunElevationDeg() < 0.0f) rate *= 2.0f;
    return rate;
}

void SkyTimeKeeper::update() {
    Sky* s = target();
    if (!s) return;
    if (useDeviceDate || useDeviceTime) {
        const LocalDateTime now = DeviceClock::now();
        if (useDeviceDate) {
            s->cycle.year = now.year;
            s->cycle.month = now.month;
            s->cycle.day = now.day;
        }
        if (useDeviceTime) {
            s->cycle.hour = float(now.hour) + float(now.minute) / 60.0f + float(now.second) / 3600.0f;
            // Leaving here keeps progression from adding to an hour just read from the clock.
            return;
        }
    }
    if (useTimeProgression) s->cycle.advance(time().deltaTime * hoursPerSecond());
}
