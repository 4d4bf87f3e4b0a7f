#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioHandles.h"

namespace engine {

// Sound sources, clips, the listener, master volume and the global pause, on top of one backend.
// Handles that no longer name anything are ignored by every call and read as defaults, so a
// component may outlive what it points at without harm. Main thread only.
class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Clips: uploaded once, shared by any number of sources. Removing a clip stops what plays it.
    AudioClipHandle addClip(AudioClip clip);
    void removeClip(AudioClipHandle clip);
    const AudioClip* clip(AudioClipHandle clip) const;

    // Sources: one clip each, plus any one-shots fired through them.
    AudioSourceHandle createSource();
    void destroySource(AudioSourceHandle source);
    bool exists(AudioSourceHandle source) const;

    void setClip(AudioSourceHandle source, AudioClipHandle clip);  // stops the source
    void setLoop(AudioSourceHandle source, bool loop);
    void setVolume(AudioSourceHandle source, float volume);  // 0 ... 1
    void setPitch(AudioSourceHandle source, float pitch);    // 1 = natural speed, 0 ... 8
    void setSpatial(AudioSourceHandle source, bool spatial);  // false: heard at the listener
    void setPosition(AudioSourceHandle source, glm::vec3 position);
    void setDistanceRange(AudioSourceHandle source, float minDistance, float maxDistance);

    // Plays the source's clip from the start (restarting it if it plays).
    void play(AudioSourceHandle source);
    // Fires `clip` once through the source, over whatever it already plays; it takes the source's
    // volume (times volumeScale), pitch and position. stop() silences it too.
    void playOneShot(AudioSourceHandle source, AudioClipHandle clip, float volumeScale = 1.0f);
    void stop(AudioSourceHandle source);
    // True while the clip or a one-shot of the source sounds, or would sound but for the global
    // pause.
    bool isPlaying(AudioSourceHandle source) const;

    AudioClipHandle clipOf(AudioSourceHandle source) const;
    bool loop(AudioSourceHandle source) const;
    float volume(AudioSourceHandle source) const;
    float pitch(AudioSourceHandle source) const;
    bool spatial(AudioSourceHandle source) const;
    glm::vec3 position(AudioSourceHandle source) const;
    // Seconds into the source's own clip.
    double playbackSeconds(AudioSourceHandle source) const;

    void setListener(const ListenerPose& pose);
    const ListenerPose& listener() const { return listener_; }

    void setMasterVolume(float volume);  // 0 ... 1
    float masterVolume() const { return masterVolume_; }

    // Pauses every sound that plays and, when lifted, resumes exactly those. A source started
    // during the pause waits and starts when it is lifted.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Once per frame: advances the null backend's clock and recycles finished one-shots.
    void update(double deltaSeconds);

    std::size_t sourceCount() const;
    std::size_t clipCount() const;
    AudioBackend& backend() { return *backend_; }
    // The backend voice that plays the source's clip (0 when none); for tests and diagnostics.
    AudioVoiceId voiceOf(AudioSourceHandle source) const;

private:
    // A voice held by the global pause either resumes where it was or starts afresh.
    enum class Hold : std::uint8_t { None, Resume, Start };

    struct ClipSlot {
        AudioClip clip;
        AudioBufferId buffer = 0;
    };
    struct SourceSlot {
        AudioVoiceId voice = 0;
        AudioBufferId voiceBuffer = 0;
        AudioClipHandle clip;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        VoicePlacement placement;
        Hold hold = Hold::None;
    };
    struct OneShot {
        AudioVoiceId voice = 0;
        bool active = false;
        AudioSourceHandle owner;
        AudioClipHandle clip;
        float volumeScale = 1.0f;
        Hold hold = Hold::None;
        std::uint64_t serial = 0;
    };

    SourceSlot* find(AudioSourceHandle source);
    const SourceSlot* find(AudioSourceHandle source) const;
    const ClipSlot* findClip(AudioClipHandle clip) const;
    bool sounding(AudioVoiceId voice, Hold hold) const;
    void startVoice(AudioVoiceId voice, Hold& hold);
    void stopVoice(AudioVoiceId voice, Hold& hold);
    OneShot* takeOneShotVoice();
    void stopOneShots(AudioSourceHandle owner);
    void applyToOneShots(AudioSourceHandle owner, const SourceSlot& slot);

    std::unique_ptr<AudioBackend> backend_;
    HandlePool<ClipSlot, AudioClipTag> clips_;
    HandlePool<SourceSlot, AudioSourceTag> sources_;
    std::vector<OneShot> oneShots_;
    std::uint64_t nextOneShotSerial_ = 1;
    ListenerPose listener_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace engine
