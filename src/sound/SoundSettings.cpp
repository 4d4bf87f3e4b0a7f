/*
 * Keeps two volumes in the preferences; reading and writing both force the value into 0 to 1.
 */
#include "sound/SoundSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"

namespace sound {
namespace {
float read(const char* key) {
    const float v = engine::Engine::current().prefs().getFloat(key, 1.0f);
    // The finite test is needed because std::clamp would let NaN through. A stored 1.7 reads as 1,
    // and NaN also as 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
void write(const char* key, float v) {
    engine::Prefs& p = engine::Engine::current().prefs();
    p.setFloat(key, std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f);
    p.save();
}
}  // namespace

float musicVolume() { return read(kMusicVolumeKey); }
float effectsVolume() { return read(kEffectsVolumeKey); }
void setMusicVolume(float volume) { write(kMusicVolumeKey, volume); }
void setEffectsVolume(float volume) { write(kEffectsVolumeKey, volume); }

}  // namespace sound
