/*
 * Plays a clip without looping, through a source held in statics, so callers need no instance.
 * awake must run first, as it fetches the source from its own object; until then PlaySFX returns
 * early.
 */
#include "sound/MenuSFX.h"

#include "platform/audio/AudioEngineSystem.h"
#include "sound/SoundSettings.h"

using namespace engine;

Ref<AudioSource> MenuSFX::sfxsource;
bool MenuSFX::isPlaying = false;

void MenuSFX::awake() {
    sfxsource = getComponent<AudioSource>();
    isPlaying = false;
}

void MenuSFX::PlaySFX() {
    AudioEngineSystem* audio = AudioEngineSystem::current();
    AudioSource* s = sfxsource.get();
    if (!s || !audio) return;
    s->setLoop(false);
    s->setClip(audio->clip(kClip));
    s->setVolume(sound::musicVolume());
    s->play();
    isPlaying = true;
}

void MenuSFX::StopPlaySFX() {
    AudioSource* s = sfxsource.get();
    if (!s) return;
    s->stop();
    isPlaying = false;
}

void MenuSFX::update() {
    // Follows a changed music setting while the flag is set.
    if (AudioSource* s = sfxsource.get(); s && isPlaying) s->setVolume(sound::musicVolume());
}
