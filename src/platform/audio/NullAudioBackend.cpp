/*
 * Imitates playback with arithmetic alone: no sound is made, but voices move through the same kind
 * of states a device would report. Ids are one-based indexes into two vectors, so 0 is free to
 * mean that a voice has no buffer. A voice is created, given a buffer and played; after that only
 * update() moves its offset, wrapping or stopping it at the end of the buffer. The setters just
 * record values, of which looping and pitch affect update().
 */
#include "platform/audio/NullAudioBackend.h"

#include <cassert>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace engine {

AudioBufferId NullAudioBackend::createBuffer(const AudioClip& clip) {
    buffers_.push_back({true, static_cast<double>(clip.frames()), static_cast<double>(clip.sampleRate())});
    // The size after the push is the new index plus one, so the first buffer gets id 1.
    return static_cast<AudioBufferId>(buffers_.size());
}

void NullAudioBackend::destroyBuffer(AudioBufferId buffer) {
    assert(buffer > 0 && buffer <= buffers_.size());
    // The slot is flagged, not erased: erasing would shift the ids of later buffers, and a voice
    // still using this one goes on reading its length and rate.
    buffers_[buffer - 1].alive = false;
}

AudioVoiceId NullAudioBackend::createVoice() {
    // Reuse dead slots so long runs do not grow without bound.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].alive) {
            // A full reset keeps the former owner's gain, pitch, loop flag and start count from
            // leaking into the new voice, which gets the same id.
            voices_[i] = Voice{};
            voices_[i].alive = true;
            return static_cast<AudioVoiceId>(i + 1);
        }
    }
    voices_.push_back(Voice{});
    voices_.back().alive = true;
    return static_cast<AudioVoiceId>(voices_.size());
}

void NullAudioBackend::destroyVoice(AudioVoiceId voice) { at(voice).alive = false; }

void NullAudioBackend::setVoiceBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    Voice& v = at(voice);
    v.buffer = buffer;
    v.state = VoiceState::Initial;
    v.offsetFrames = 0.0;
}

void NullAudioBackend::setVoiceLooping(AudioVoiceId voice, bool looping) { at(voice).looping = looping; }
void NullAudioBackend::setVoiceGain(AudioVoiceId voice, float gain) { at(voice).gain = gain; }
void NullAudioBackend::setVoicePitch(AudioVoiceId voice, float pitch) { at(voice).pitch = pitch; }
void NullAudioBackend::setVoicePlacement(AudioVoiceId voice, const VoicePlacement& placement) {
    at(voice).placement = placement;
}

void NullAudioBackend::playVoice(AudioVoiceId voice) {
    Voice& v = at(voice);
    v.offsetFrames = 0.0;
    ++v.timesStarted;
    // The test for 0 must come first, since id 0 has no slot to look up. Starting an empty buffer
    // goes straight to Stopped, so update() never takes fmod by a zero length.
    const bool hasSound = v.buffer != 0 && buffers_[v.buffer - 1].frames > 0.0;
    v.state = hasSound ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioBackend::pauseVoice(AudioVoiceId voice) {
    Voice& v = at(voice);
    if (v.state == VoiceState::Playing) v.state = VoiceState::Paused;
}

void NullAudioBackend::resumeVoice(AudioVoiceId voice) {
    Voice& v = at(voice);
    if (v.state == VoiceState::Paused) v.state = VoiceState::Playing;
}

void NullAudioBackend::stopVoice(AudioVoiceId voice) {
    Voice& v = at(voice);
    if (v.state != VoiceState::Initial) v.state = VoiceState::Stopped;
    v.offsetFrames = 0.0;
}

VoiceState NullAudioBackend::voiceState(AudioVoiceId voice) const { return this->voice(voice).state; }

double NullAudioBackend::voiceOffsetSeconds(AudioVoiceId voice) const {
    const Voice& v = this->voice(voice);
    if (v.buffer == 0) return 0.0;
    return v.offsetFrames / buffers_[v.buffer - 1].sampleRate;
}

void NullAudioBackend::update(double deltaSeconds) {
    for (Voice& v : voices_) {
        if (!v.alive || v.state != VoiceState::Playing) continue;
        const Buffer& b = buffers_[v.buffer - 1];
        v.offsetFrames += deltaSeconds * static_cast<double>(v.pitch) * b.sampleRate;
        if (v.offsetFrames < b.frames) continue;
        if (v.looping) {
            // fmod keeps the overshoot, even across several loops in one step: offset 2500 in a
            // 1000-frame buffer becomes 500.
            v.offsetFrames = std::fmod(v.offsetFrames, b.frames);
        } else {
            v.offsetFrames = 0.0;
            v.state = VoiceState::Stopped;
        }
    }
}

const NullAudioBackend::Voice& NullAudioBackend::voice(AudioVoiceId voice) const {
    assert(voice > 0 && voice <= voices_.size() && voices_[voice - 1].alive);
    return voices_[voice - 1];
}

NullAudioBackend::Voice& NullAudioBackend::at(AudioVoiceId voice) {
    assert(voice > 0 && voice <= voices_.size() && voices_[voice - 1].alive);
    return voices_[voice - 1];
}

std::size_t NullAudioBackend::liveVoiceCount() const {
    std::size_t n = 0;
    for (const Voice& v : voices_) n += v.alive ? 1 : 0;
    return n;
}

std::size_t NullAudioBackend::liveBufferCount() const {
    std::size_t n = 0;
    for (const Buffer& b : buffers_) n += b.alive ? 1 : 0;
    return n;
}

}  // namespace engine
