#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

// Backend-side ids; 0 is "none". The audio system owns every id it gets and gives it back.
using AudioBufferId = std::uint32_t;
using AudioVoiceId = std::uint32_t;

enum class VoiceState { Initial, Playing, Paused, Stopped };

// Where a voice sits. A non-spatial voice plays straight to the listener (music, HUD clicks).
struct VoicePlacement {
    bool spatial = false;
    glm::vec3 position{0.0f};
    float minDistance = 5.0f;    // full volume up to here, metres
    float maxDistance = 200.0f;  // no further fall-off beyond here
};

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// The few operations the audio system needs from a sound library: buffers hold clips, voices play
// one buffer each. Everything is called from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // 0 when the clip cannot be uploaded (the failure is logged).
    virtual AudioBufferId createBuffer(const AudioClip& clip) = 0;
    virtual void destroyBuffer(AudioBufferId buffer) = 0;

    // 0 when the library has no voice left.
    virtual AudioVoiceId createVoice() = 0;
    virtual void destroyVoice(AudioVoiceId voice) = 0;

    // Changing the buffer stops the voice and rewinds it.
    virtual void setVoiceBuffer(AudioVoiceId voice, AudioBufferId buffer) = 0;
    virtual void setVoiceLooping(AudioVoiceId voice, bool looping) = 0;
    virtual void setVoiceGain(AudioVoiceId voice, float gain) = 0;
    virtual void setVoicePitch(AudioVoiceId voice, float pitch) = 0;
    virtual void setVoicePlacement(AudioVoiceId voice, const VoicePlacement& placement) = 0;

    virtual void playVoice(AudioVoiceId voice) = 0;    // from the start
    virtual void pauseVoice(AudioVoiceId voice) = 0;
    virtual void resumeVoice(AudioVoiceId voice) = 0;  // a paused voice goes on where it stopped
    virtual void stopVoice(AudioVoiceId voice) = 0;    // and rewind
    virtual VoiceState voiceState(AudioVoiceId voice) const = 0;
    virtual double voiceOffsetSeconds(AudioVoiceId voice) const = 0;

    virtual void setListener(const ListenerPose& pose) = 0;
    virtual void setMasterGain(float gain) = 0;

    // Called once per frame. Real devices play on their own clock; the null backend advances here.
    virtual void update(double deltaSeconds) { (void)deltaSeconds; }
};

}  // namespace engine
