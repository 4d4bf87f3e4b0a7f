/*
 * Maps clips to backend buffers and sounds to backend voices. Each source has a voice of its own
 * for its clip, while one-shots share a pool that grows on demand up to a fixed limit and is
 * recycled by update(). Settings are stored in the source's slot before they go to the voice, so
 * they can be read back even when the backend had no voice to give. While the global pause is on,
 * a hold kept beside each voice records whether it must resume or start once the pause is lifted.
 */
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

// NaN is caught first because std::clamp would let it through: comparisons with NaN are false.
// Infinities end at the limits. A NaN volume thus becomes 0 and a NaN pitch becomes 1.
float clampOr(float value, float low, float high, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(backend_);
    // Sends the defaults at once, so the backend agrees with what listener() and masterVolume()
    // report before anything is set.
    backend_->setListener(listener_);
    backend_->setMasterGain(masterVolume_);
}

AudioSystem::~AudioSystem() {
    // Voices go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (OneShot& shot : oneShots_) backend_->destroyVoice(shot.voice);
    sources_.forEach([&](AudioSourceHandle, SourceSlot& slot) {
        if (slot.voice) backend_->destroyVoice(slot.voice);
    });
    clips_.forEach([&](AudioClipHandle, ClipSlot& slot) {
        if (slot.buffer) backend_->destroyBuffer(slot.buffer);
    });
}

// ---- clips ----

AudioClipHandle AudioSystem::addClip(AudioClip clip) {
    // The buffer is made before the clip is moved into its slot. If the backend returns 0 the clip
    // is still kept and can be read, but play() and playOneShot() ignore it.
    const AudioBufferId buffer = backend_->createBuffer(clip);
    return clips_.add(ClipSlot{std::move(clip), buffer});
}

void AudioSystem::removeClip(AudioClipHandle clip) {
    const ClipSlot* slot = findClip(clip);
    if (!slot) return;
    sources_.forEach([&](AudioSourceHandle, SourceSlot& source) {
        if (source.clip != clip) return;
        if (source.voice) {
            stopVoice(source.voice, source.hold);
            // The source's voice lets go of the buffer before it is destroyed below. The clip
            // handle is cleared as well, so a later play() returns early.
            backend_->setVoiceBuffer(source.voice, 0);
        }
        source.voiceBuffer = 0;
        source.clip = {};
    });
    for (OneShot& shot : oneShots_) {
        if (!shot.active || shot.clip != clip) continue;
        stopVoice(shot.voice, shot.hold);
        backend_->setVoiceBuffer(shot.voice, 0);
        shot.active = false;
    }
    if (slot->buffer) backend_->destroyBuffer(slot->buffer);
    clips_.remove(clip);
}

const AudioClip* AudioSystem::clip(AudioClipHandle clip) const {
    const ClipSlot* slot = findClip(clip);
    return slot ? &slot->clip : nullptr;
}

const AudioSystem::ClipSlot* AudioSystem::findClip(AudioClipHandle clip) const {
    return clips_.get(clip);
}

// ---- sources ----

AudioSourceHandle AudioSystem::createSource() {
    const AudioSourceHandle handle = sources_.add(SourceSlot{});
    SourceSlot& slot = *sources_.get(handle);
    slot.voice = backend_->createVoice();
    // A source without a voice still keeps its settings, and one-shots can be fired through it
    // because they use voices of their own.
    if (slot.voice) {
        backend_->setVoicePlacement(slot.voice, slot.placement);
    } else {
        Log::warning("audio: the sound library has no voice left; a source stays silent");
    }
    return handle;
}

void AudioSystem::destroySource(AudioSourceHandle source) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    // One-shots are tied to their source by its handle; left running, they would play on with no
    // source through which to stop or adjust them.
    stopOneShots(source);
    if (slot->voice) backend_->destroyVoice(slot->voice);
    sources_.remove(source);
}

bool AudioSystem::exists(AudioSourceHandle source) const { return find(source) != nullptr; }

AudioSystem::SourceSlot* AudioSystem::find(AudioSourceHandle source) {
    return sources_.get(source);
}

const AudioSystem::SourceSlot* AudioSystem::find(AudioSourceHandle source) const {
    return const_cast<AudioSystem*>(this)->find(source);
}

void AudioSystem::setClip(AudioSourceHandle source, AudioClipHandle clip) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    const ClipSlot* clipSlot = findClip(clip);
    // A handle that names no clip is stored as empty, so clipOf() does not return a stale one.
    slot->clip = clipSlot ? clip : AudioClipHandle{};
    if (!slot->voice) return;
    // The voice must stop first: OpenAL rejects a new buffer on a source that is playing or
    // paused. One-shots of this source play on.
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
    // One-shots already sounding follow the change too. setLoop() has no such step, since a
    // one-shot runs through once whatever its source does.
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
    // The position is stored even for a source that is not spatial, so setSpatial(true) later
    // starts from the latest place. Only spatial sources pay for a backend call on each move.
    if (slot->voice && slot->placement.spatial) backend_->setVoicePlacement(slot->voice, slot->placement);
    if (slot->placement.spatial) applyToOneShots(source, *slot);
}

void AudioSystem::setDistanceRange(AudioSourceHandle source, float minDistance, float maxDistance) {
    SourceSlot* slot = find(source);
    if (!slot) return;
    // Keeps 0 < minDistance <= maxDistance. A range of 50 to 20 becomes 50 to 50, and 0 to 0
    // becomes 0.01 to 0.01; NaN gives 5 and 200, the maximum still raised to the minimum if
    // needed.
    slot->placement.minDistance = std::max(0.01f, clampOr(minDistance, 0.0f, 1e6f, 5.0f));
    slot->placement.maxDistance = std::max(slot->placement.minDistance, clampOr(maxDistance, 0.0f, 1e6f, 200.0f));
    if (slot->voice) backend_->setVoicePlacement(slot->voice, slot->placement);
    applyToOneShots(source, *slot);
}

void AudioSystem::applyToOneShots(AudioSourceHandle owner, const SourceSlot& slot) {
    for (OneShot& shot : oneShots_) {
        if (!shot.active || shot.owner != owner) continue;
        // The scale is multiplied in again from the source's current volume: 0.5 with a scale of
        // 0.5 gives 0.25.
        backend_->setVoiceGain(shot.voice, slot.volume * shot.volumeScale);
        backend_->setVoicePitch(shot.voice, slot.pitch);
        backend_->setVoicePlacement(shot.voice, slot.placement);
    }
}

// ---- playing ----

void AudioSystem::startVoice(AudioVoiceId voice, Hold& hold) {
    // During the pause the voice is stopped and marked to start later. This also turns a waiting
    // Resume into a Start, so a sound played again under the pause begins afresh instead of going
    // on from where it was held.
    if (paused_) {
        backend_->stopVoice(voice);
        hold = Hold::Start;
    } else {
        hold = Hold::None;
        backend_->playVoice(voice);
    }
}

void AudioSystem::stopVoice(AudioVoiceId voice, Hold& hold) {
    // Clearing the hold matters as much as the stop: a hold left behind would set the voice going
    // again when the pause is lifted.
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

// Prefers an idle voice, then a new one, and otherwise cuts the oldest one-shot. That last step
// also serves when the backend runs out of voices below the limit. Null comes back only when the
// pool is empty and no voice could be made. The pointer goes into a vector, so it must not be kept
// past the next call, which may grow it.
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
    // Serials rise with each one-shot fired, so the lowest started first: of 7, 3 and 9, the one
    // with 3 is cut.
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
    // Everything is set anew because a recycled voice still carries the buffer, gain, pitch and
    // placement of its last one-shot.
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
    // A finished one-shot stays active until the next update(), so the flag alone does not show
    // that it sounds; the hold or the backend's state decides.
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
    // A handle that names nothing reads as 0 here, although a new source starts at 1.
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
    // A source waiting to start afresh is at 0 whatever offset its voice reports; one held in
    // mid-clip is still asked for its place.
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
    // Suppose A plays and B is idle when the pause begins: A gets Resume and B keeps None. If B is
    // then played and A stopped, B holds Start and A None, so lifting the pause starts B alone.
    auto apply = [&](AudioVoiceId voice, Hold& hold) {
        if (paused) {
            // A voice that had already stopped or run out gets no hold, so lifting the pause does
            // not bring it back.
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
    sources_.forEach([&](AudioSourceHandle, SourceSlot& slot) {
        if (slot.voice) apply(slot.voice, slot.hold);
    });
    for (OneShot& shot : oneShots_)
        if (shot.active) apply(shot.voice, shot.hold);
}

void AudioSystem::update(double deltaSeconds) {
    // The backend advances first, so a one-shot that ends in this step frees its voice in the same
    // call.
    backend_->update(deltaSeconds);
    for (OneShot& shot : oneShots_) {
        // A one-shot fired during the pause has a stopped voice and would look finished; its hold
        // keeps it from being recycled before it is heard.
        if (!shot.active || shot.hold != Hold::None) continue;
        const VoiceState state = backend_->voiceState(shot.voice);
        if (state != VoiceState::Playing && state != VoiceState::Paused) shot.active = false;
    }
}

std::size_t AudioSystem::sourceCount() const {
    return sources_.size();
}

std::size_t AudioSystem::clipCount() const {
    return clips_.size();
}

AudioVoiceId AudioSystem::voiceOf(AudioSourceHandle source) const {
    const SourceSlot* slot = find(source);
    return slot ? slot->voice : 0;
}

}  // namespace engine
