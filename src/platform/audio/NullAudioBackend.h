/*
 * Declares a backend whose whole state is two vectors, a listener pose and a master gain, all
 * readable by tests. Calls made through the AudioBackend interface write that state, and the
 * accessors at the end hand it back by reference or as counts. Time passes only through update(),
 * so results depend on the calls made and not on a clock.
 */
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps every voice's state, advancing play positions by the frame time, so
// headless runs and tests see the same playing/stopped answers a device would give.
class NullAudioBackend final : public AudioBackend {
public:
    struct Buffer {
        bool alive = false;
        double frames = 0.0;
        double sampleRate = 1.0;
    };
    struct Voice {
        bool alive = false;
        AudioBufferId buffer = 0;
        bool looping = false;
        float gain = 1.0f;
        float pitch = 1.0f;
        VoicePlacement placement;
        VoiceState state = VoiceState::Initial;
        // Counted in buffer frames and kept fractional, so that small time steps or low pitches
        // add up without rounding to whole frames.
        double offsetFrames = 0.0;
        // Goes up on each playVoice(), even when the buffer is missing or empty; resuming does not
        // count.
        int timesStarted = 0;
    };

    const char* name() const override { return "null"; }
    AudioBufferId createBuffer(const AudioClip& clip) override;
    void destroyBuffer(AudioBufferId buffer) override;
    AudioVoiceId createVoice() override;
    void destroyVoice(AudioVoiceId voice) override;
    void setVoiceBuffer(AudioVoiceId voice, AudioBufferId buffer) override;
    void setVoiceLooping(AudioVoiceId voice, bool looping) override;
    void setVoiceGain(AudioVoiceId voice, float gain) override;
    void setVoicePitch(AudioVoiceId voice, float pitch) override;
    void setVoicePlacement(AudioVoiceId voice, const VoicePlacement& placement) override;
    void playVoice(AudioVoiceId voice) override;
    void pauseVoice(AudioVoiceId voice) override;
    void resumeVoice(AudioVoiceId voice) override;
    void stopVoice(AudioVoiceId voice) override;
    VoiceState voiceState(AudioVoiceId voice) const override;
    double voiceOffsetSeconds(AudioVoiceId voice) const override;
    void setListener(const ListenerPose& pose) override { listener_ = pose; }
    void setMasterGain(float gain) override { masterGain_ = gain; }
    void update(double deltaSeconds) override;

    // Recorded state, for tests.
    const Voice& voice(AudioVoiceId voice) const;
    std::size_t liveVoiceCount() const;
    std::size_t liveBufferCount() const;
    const ListenerPose& listener() const { return listener_; }
    float masterGain() const { return masterGain_; }

private:
    // Writable twin of voice() with the same assert on range and liveness. Don't hold the
    // reference across createVoice(), which may grow the vector and move its elements.
    Voice& at(AudioVoiceId voice);

    std::vector<Buffer> buffers_;  // id - 1
    std::vector<Voice> voices_;    // id - 1
    ListenerPose listener_;
    float masterGain_ = 1.0f;
};

}  // namespace engine
