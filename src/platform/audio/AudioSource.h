#pragma once

#include <string>

#include "platform/audio/AudioHandles.h"
#include "platform/core/Component.h"

namespace engine {

// A sound source on a scene object. Settings may be changed at any time.
class AudioSource : public Component {
public:
    bool playOnAwake = false;
    bool spatial = false;

    void setClip(AudioClipHandle clip);
    // Where nothing is heard, a registered (synthesised) clip is made when the source first plays
    // or is asked for it: most of a truck's sounds never play in a drive. Where a player listens
    // it is made here, as the scene loads.
    void setClip(const std::string& path);
    AudioClipHandle clip();
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setVolume(float volume);
    float volume() const { return volume_; }
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    void play();
    void playOneShot(AudioClipHandle clip, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;
    AudioSourceHandle handle() const { return source_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    void loadPendingClip();

    AudioSourceHandle source_;
    AudioClipHandle clip_;
    std::string pendingClip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

// The ears of the scene; usually on the main camera.
class AudioListener : public Component {
public:
    void lateUpdate() override;
};

}  // namespace engine
