/*
 * Registers a callback that reads the scene's sound state for the run summary. The objects are
 * looked up inside the callback, so those created after registration are found too.
 */
#include "sound/SoundRunSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "shared/RunSummary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "sound/RadioController.h"
#include "sound/VXSoundManager.h"

using namespace engine;

namespace sound {

void addRunSummaryFields() {
    // Keeps repeated calls from registering the same callback again.
    static bool added = false;
    if (added) return;
    added = true;
    shared::RunSummary::addField([](nlohmann::json& j) {
        World& w = Engine::current().world();
        const VXSoundManager* m = w.findObjectOfType<VXSoundManager>();
        // A default-constructed json is null, so the key is present even without a manager.
        j["engine_rpm"] = m ? nlohmann::json(std::round(m->engineRPM)) : nlohmann::json();
        j["gear"] = m ? nlohmann::json(m->gearAtual) : nlohmann::json();
        const RadioController* radio = w.findObjectOfType<RadioController>(true);
        j["radio_station"] = radio ? nlohmann::json(radio->station()) : nlohmann::json();
        int voices = 0;
        for (const AudioSource* s : w.findObjectsOfType<AudioSource>())
            if (s->isPlaying() && s->volume() > 0.0f) ++voices;
        j["voices_playing"] = voices;
    });
}

}  // namespace sound
