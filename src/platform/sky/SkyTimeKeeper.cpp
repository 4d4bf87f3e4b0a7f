#include "platform/sky/SkyTimeKeeper.h"

#include "platform/core/Engine.h"

void SkyTimeKeeper::setTimeProgression(bool on) {
    if (auto* keeper = engine::world().findObjectOfType<SkyTimeKeeper>(true)) keeper->useTimeProgression = on;
}
