#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace engine {

// Plays through OpenAL Soft, either on an output device or on a loopback device that renders
// on request into memory (for tests and offline checks).
class OpenALAudioBackend final : public AudioBackend {
public:
    // The system's default output device; null (with a logged warning) when there is none.
    static std::unique_ptr<OpenALAudioBackend> openDefaultDevice();
    // A device that renders interleaved float frames only when render() is called; channels is
    // 1 or 2. Null (logged) when the library lacks loopback support.
    static std::unique_ptr<OpenALAudioBackend> openLoopback(int sampleRate, int channels);

    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    const char* name() const override { return loopback_ ? "openal-loopback" : "openal"; }
    const std::string& deviceName() const { return deviceName_; }
    bool isLoopback() const { return loopback_; }
    int loopbackChannels() const { return channels_; }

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
    void setListener(const ListenerPose& pose) override;
    void setMasterGain(float gain) override;

    // Loopback only: mixes the next `frames` frames into `out` (frames × channels floats).
    void render(float* out, int frames);

    struct Impl;  // the library's device and context

private:
    explicit OpenALAudioBackend(std::unique_ptr<Impl> impl, bool loopback, int channels, std::string deviceName);
    void bind() const;

    std::unique_ptr<Impl> impl_;
    bool loopback_ = false;
    int channels_ = 0;
    std::string deviceName_;
};

}  // namespace engine
