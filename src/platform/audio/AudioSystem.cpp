#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Enough for a truck's overlapping event sounds and the traffic's horns; the oldest is cut first.
constexpr std::size_t kMaxOneShots = 32;
constexpr float kMaxPitch = 8.0f;

float clampOr(float value, float low, float high, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(backend_);
    backend_->setListener(listener_);
    backend_->setMasterGain(masterVolume_);
}

AudioSystem::~AudioSystem() {
    for (OneShot& shot : oneShots_) backend_->destroyVoice(shot.voice);
    for (SourceSlot& slot : sources_)
        if (slot.alive && slot.voice) backend_->destroyVoice(slot.voice);
    for (ClipSlot& slot : clips_)
        if (slot.alive && slot.buffer) backend_->destroyBuffer(slot.buffer);
}

// ---- clips ----

AudioClipHandle AudioSystem::addClip(AudioClip clip) {
    std::uint32_t index;
    if (!freeClips_.empty()) {
        index = freeClips_.back();
        freeClips_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(clips_.size());
        clips_.emplace_back();
    }
    ClipSlot& slot = clips_[index];
    slot.alive = true;
    slot.buffer = backend_->createBuffer(clip);
    slot.clip = std::move(clip);
    return {index, slot.generation};
}

void AudioSystem::removeClip(AudioClipHandle clip) {
    if (!findClip(clip)) return;
    ClipSlot& slot = clips_[clip.index];
    for (std::uint32_t i = 0; i < sources_.size(); ++i) {
        SourceSlot& source = sources_[i];
        if (!source.alive || source.clip != clip) continue;
        if (source.voice) {
            stopVoice(source.voice, source.hold);
            backend_->setVoiceBuffer(source.voice, 0);
        }
        source.voiceBuffer = 0;
        source.clip = {};
    }
    for (OneShot& shot : oneShots_) {
        if (!shot.active || shot.clip != clip) continue;
        stopVoice(shot.voice, shot.hold);
        backend_->setVoiceBuffer(shot.voice, 0);
        shot.active = false;
    }
    if (slot.buffer) backend_->destroyBuffer(slot.buffer);
    slot = ClipSlot{slot.generation + 1, false, {}, 0};
    freeClips_.push_back(clip.index);
}

const AudioClip* AudioSystem::clip(AudioClipHandle clip) const {
    const ClipSlot* slot = findClip(clip);
    return slot ? &slot->clip : nullptr;
}

const AudioSystem::ClipSlot* AudioSystem::findClip(AudioClipHandle clip) const {
    if (!clip || clip.index >= clips_.size()) return nullptr;
    const ClipSlot& slot = clips_[clip.index];
    return slot.alive && slot.generation == clip.generation ? &slot : nullptr;
}

// ---- sources ----

AudioSourceHandle AudioSystem::createSource() {
    std::uint32_t index;
    if (!freeSources_.empty()) {
        index = freeSources_.back();
        freeSources_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(sources_.size());
        sources_.emplace_back();
    }
    SourceSlot& slot = sources_[index];
    const std::uint32_t generation = slot.generation;
    slot = SourceSlot{};
    slot.generation = generation;
    slot.alive = true;
    slot.voice = backend_->createVoice();
    if (slot.voice) {
        backend_->setVoicePlacement(slot.voice, slot.placement);
    } else {
        Log::warning("audio: the sound library has no voice left; a source stays silent");
    }
    return {index, generation};
}

void AudioSystem::destroySource(AudioSourceHandle source) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    stopOneShots(source);
    if (slot->voice) backend_->destroyVoice(slot->voice);
    const std::uint32_t next = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
    *slot = SourceSlot{};
    slot->generation = next;
    freeSources_.push_back(source.index);
}

bool AudioSystem::exists(AudioSourceHandle source) const { return find(source) != nullptr; }

AudioSystem::SourceSlot* AudioSystem::find(AudioSourceHandle source) {
    if (!source || source.index >= sources_.size()) return nullptr;
    SourceSlot& slot = sources_[source.index];
    return slot.alive && slot.generation == source.generation ? &slot : nullptr;
}

const AudioSystem::SourceSlot* AudioSystem::find(AudioSourceHandle source) const {
    return const_cast<AudioSystem*>(this)->find(source);
}

void AudioSystem::setClip(AudioSourceHandle source, AudioClipHandle clip) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    const ClipSlot* clipSlot = findClip(clip);
    slot->clip = clipSlot ? clip : AudioClipHandle{};
    if (!slot->voice) return;
    stopVoice(slot->voice, slot->hold);
    slot->voiceBuffer = clipSlot ? clipSlot->buffer : 0;
    backend_->setVoiceBuffer(slot->voice, slot->voiceBuffer);
}

void AudioSystem::setLoop(AudioSourceHandle source, bool loop) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    slot->loop = loop;
    if (slot->voice) backend_->setVoiceLooping(slot->voice, loop);
}

void AudioSystem::setVolume(AudioSourceHandle source, float volume) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    slot->volume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    if (slot->voice) backend_->setVoiceGain(slot->voice, slot->volume);
    applyToOneShots(source, *slot);
}

void AudioSystem::setPitch(AudioSourceHandle source, float pitch) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    slot->pitch = clampOr(pitch, 0.0f, kMaxPitch, 1.0f);
    if (slot->voice) backend_->setVoicePitch(slot->voice, slot->pitch);
    applyToOneShots(source, *slot);
}

void AudioSystem::setSpatial(AudioSourceHandle source, bool spatial) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    slot->placement.spatial = spatial;
    if (slot->voice) backend_->setVoicePlacement(slot->voice, slot->placement);
    applyToOneShots(source, *slot);
}

void AudioSystem::setPosition(AudioSourceHandle source, glm::vec3 position) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    slot->placement.position = position;
    if (slot->voice && slot->placement.spatial) backend_->setVoicePlacement(slot->voice, slot->placement);
    if (slot->placement.spatial) applyToOneShots(source, *slot);
}

void AudioSystem::setDistanceRange(AudioSourceHandle source, float minDistance, float maxDistance) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    slot->placement.minDistance = std::max(0.01f, clampOr(minDistance, 0.0f, 1e6f, 5.0f));
    slot->placement.maxDistance = std::max(slot->placement.minDistance, clampOr(maxDistance, 0.0f, 1e6f, 200.0f));
    if (slot->voice) backend_->setVoicePlacement(slot->voice, slot->placement);
    applyToOneShots(source, *slot);
}

void AudioSystem::applyToOneShots(AudioSourceHandle owner, const SourceSlot& slot) {
    for (OneShot& shot : oneShots_) {
        if (!shot.active || shot.owner != owner) continue;
        backend_->setVoiceGain(shot.voice, slot.volume * shot.volumeScale);
        backend_->setVoicePitch(shot.voice, slot.pitch);
        backend_->setVoicePlacement(shot.voice, slot.placement);
    }
}

// ---- playing ----

void AudioSystem::startVoice(AudioVoiceId voice, Hold& hold) {
    if (paused_) {
        backend_->stopVoice(voice);
        hold = Hold::Start;
    } else {
        hold = Hold::None;
        backend_->playVoice(voice);
    }
}

void AudioSystem::stopVoice(AudioVoiceId voice, Hold& hold) {
    hold = Hold::None;
    backend_->stopVoice(voice);
}

bool AudioSystem::sounding(AudioVoiceId voice, Hold hold) const {
    return hold != Hold::None || backend_->voiceState(voice) == VoiceState::Playing;
}

void AudioSystem::play(AudioSourceHandle source) {
    SourceSlot* slot = find(source);
    if (!slot || !slot->voice) return;
    const ClipSlot* clipSlot = findClip(slot->clip);
    if (!clipSlot || !clipSlot->buffer) return;
    if (slot->voiceBuffer != clipSlot->buffer) {
        slot->voiceBuffer = clipSlot->buffer;
        backend_->setVoiceBuffer(slot->voice, slot->voiceBuffer);
    }
    startVoice(slot->voice, slot->hold);
}

AudioSystem::OneShot* AudioSystem::takeOneShotVoice() {
    for (OneShot& shot : oneShots_)
        if (!shot.active) return &shot;
    if (oneShots_.size() < kMaxOneShots) {
        const AudioVoiceId voice = backend_->createVoice();
        if (voice) {
            oneShots_.push_back({});
            oneShots_.back().voice = voice;
            return &oneShots_.back();
        }
    }
    if (oneShots_.empty()) return nullptr;
    OneShot* oldest = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                                         [](const OneShot& a, const OneShot& b) { return a.serial < b.serial; });
    stopVoice(oldest->voice, oldest->hold);
    oldest->active = false;
    return oldest;
}

void AudioSystem::playOneShot(AudioSourceHandle source, AudioClipHandle clip, float volumeScale) {
    const SourceSlot* slot = find(source);
    const ClipSlot* clipSlot = findClip(clip);
    if (!slot || !clipSlot || !clipSlot->buffer) return;
    OneShot* shot = takeOneShotVoice();
    if (!shot) return;
    shot->active = true;
    shot->owner = source;
    shot->clip = clip;
    shot->volumeScale = clampOr(volumeScale, 0.0f, 1.0f, 1.0f);
    shot->serial = nextOneShotSerial_++;
    backend_->setVoiceBuffer(shot->voice, clipSlot->buffer);
    backend_->setVoiceLooping(shot->voice, false);
    backend_->setVoiceGain(shot->voice, slot->volume * shot->volumeScale);
    backend_->setVoicePitch(shot->voice, slot->pitch);
    backend_->setVoicePlacement(shot->voice, slot->placement);
    startVoice(shot->voice, shot->hold);
}

void AudioSystem::stopOneShots(AudioSourceHandle owner) {
    for (OneShot& shot : oneShots_) {
        if (!shot.active || shot.owner != owner) continue;
        stopVoice(shot.voice, shot.hold);
        shot.active = false;
    }
}

void AudioSystem::stop(AudioSourceHandle source) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    if (slot->voice) stopVoice(slot->voice, slot->hold);
    stopOneShots(source);
}

bool AudioSystem::isPlaying(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    if (!slot) return false;
    if (slot->voice && sounding(slot->voice, slot->hold)) return true;
    for (const OneShot& shot : oneShots_)
        if (shot.active && shot.owner == source && sounding(shot.voice, shot.hold)) return true;
    return false;
}

AudioClipHandle AudioSystem::clipOf(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot ? slot->clip : AudioClipHandle{};
}
bool AudioSystem::loop(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot && slot->loop;
}
float AudioSystem::volume(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot ? slot->volume : 0.0f;
}
float AudioSystem::pitch(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot ? slot->pitch : 1.0f;
}
bool AudioSystem::spatial(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot && slot->placement.spatial;
}
glm::vec3 AudioSystem::position(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot ? slot->placement.position : glm::vec3(0.0f);
}
double AudioSystem::playbackSeconds(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    if (!slot || !slot->voice || slot->hold == Hold::Start) return 0.0;
    return backend_->voiceOffsetSeconds(slot->voice);
}

// ---- listener, master, pause ----

void AudioSystem::setListener(const ListenerPose& pose) {
    listener_ = pose;
    backend_->setListener(pose);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = clampOr(volume, 0.0f, 1.0f, 0.0f);
    backend_->setMasterGain(masterVolume_);
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    auto apply = [&](AudioVoiceId voice, Hold& hold) {
        if (paused) {
            if (backend_->voiceState(voice) == VoiceState::Playing) {
                backend_->pauseVoice(voice);
                hold = Hold::Resume;
            }
            return;
        }
        if (hold == Hold::Resume) backend_->resumeVoice(voice);
        if (hold == Hold::Start) backend_->playVoice(voice);
        hold = Hold::None;
    };
    for (SourceSlot& slot : sources_)
        if (slot.alive && slot.voice) apply(slot.voice, slot.hold);
    for (OneShot& shot : oneShots_)
        if (shot.active) apply(shot.voice, shot.hold);
}

void AudioSystem::update(double deltaSeconds) {
    backend_->update(deltaSeconds);
    for (OneShot& shot : oneShots_) {
        if (!shot.active || shot.hold != Hold::None) continue;
        const VoiceState state = backend_->voiceState(shot.voice);
        if (state != VoiceState::Playing && state != VoiceState::Paused) shot.active = false;
    }
}

std::size_t AudioSystem::sourceCount() const {
    return static_cast<std::size_t>(std::count_if(sources_.begin(), sources_.end(),
                                                  [](const SourceSlot& s) { return s.alive; }));
}

std::size_t AudioSystem::clipCount() const {
    return static_cast<std::size_t>(std::count_if(clips_.begin(), clips_.end(),
                                                  [](const ClipSlot& s) { return s.alive; }));
}

AudioVoiceId AudioSystem::voiceOf(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot ? slot->voice : 0;
}

}  // namespace engine
