/*
 * Keeps a source's clip, loop, volume and pitch in the component and forwards changes to the
 * current AudioSystem. Values set before awake() has created the source are therefore not lost:
 * awake() copies them over. Without a current system, the simple setters just store and playing
 * does nothing. A clip given by path may stay a pending path until play() or clip() resolves it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioEngineSystem.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {
AudioSystem* audio() {
    AudioEngineSystem* s = AudioEngineSystem::current();
    return s ? &s->audio() : nullptr;
}
}  // namespace

void AudioSource::awake() {
    if (AudioSystem* a = audio()) {
        source_ = a->createSource();
        a->setClip(source_, clip_);
        a->setLoop(source_, loop_);
        a->setVolume(source_, volume_);
        a->setPitch(source_, pitch_);
        a->setSpatial(source_, spatial);
    }
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (AudioSystem* a = audio()) a->destroySource(source_);
    source_ = {};
}

void AudioSource::setClip(AudioClipHandle clip) {
    pendingClip_.clear();
    clip_ = clip;
    if (AudioSystem* a = audio()) a->setClip(source_, clip);
}

void AudioSource::setClip(const std::string& path) {
    AudioEngineSystem* s = AudioEngineSystem::current();
    if (!s) return;
    // Files and unknown paths are looked up at once, so a missing one is reported here.
    if (!s->defersSynthesis() || s->isLoaded(path) || !AudioEngineSystem::hasClip(path)) {
        setClip(s->clip(path));
        return;
    }
    // The handle overload stops the old sound and clears pendingClip_, so the new path has to be
    // stored after this call.
    setClip(AudioClipHandle{});
    pendingClip_ = path;
}

void AudioSource::loadPendingClip() {
    if (pendingClip_.empty()) return;
    // Setting the handle clears the pending path even when the lookup gave an empty one, so it is
    // resolved once. With no current system the path stays pending.
    if (AudioEngineSystem* s = AudioEngineSystem::current()) setClip(s->clip(pendingClip_));
}

AudioClipHandle AudioSource::clip() {
    loadPendingClip();
    return clip_;
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* a = audio()) a->setLoop(source_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    if (AudioSystem* a = audio()) a->setVolume(source_, volume);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    if (AudioSystem* a = audio()) a->setPitch(source_, pitch);
}

void AudioSource::play() {
    if (AudioSystem* a = audio(); a && isActiveAndEnabled()) {
        // The clip must be in place before a->play(), which returns early for a source without
        // one; setting it afterwards would stop the source.
        loadPendingClip();
        a->play(source_);
    }
}

void AudioSource::playOneShot(AudioClipHandle clip, float volumeScale) {
    if (AudioSystem* a = audio(); a && isActiveAndEnabled()) a->playOneShot(source_, clip, volumeScale);
}

void AudioSource::stop() {
    if (AudioSystem* a = audio()) a->stop(source_);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    return a && a->isPlaying(source_);
}

void AudioSource::lateUpdate() {
    if (!spatial) return;
    if (AudioSystem* a = audio()) a->setPosition(source_, transform().position());
}

void AudioListener::lateUpdate() {
    if (AudioSystem* a = audio()) a->setListener({transform().position(), transform().forward(), transform().up()});
}

}  // namespace engine
