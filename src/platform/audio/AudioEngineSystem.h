#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;

// Plays the scene's sound: follows the engine's global audio pause, advances the backend each frame
// and keeps the clip library (clips by resource path, built on first use).
class AudioEngineSystem : public EngineSystem {
public:
    AudioEngineSystem(Engine& engine, AudioOutput output);
    ~AudioEngineSystem() override;
    AudioEngineSystem(const AudioEngineSystem&) = delete;
    AudioEngineSystem& operator=(const AudioEngineSystem&) = delete;

    static AudioEngineSystem* current();
    AudioSystem& audio() { return audio_; }

    // A clip by path: "TruckSounds/EngineIdle", "Radio/Playlists/Rock/2": a registered builder, or
    // else the WAV file of that path in the resource store. Unknown paths log an error once and
    // give an empty handle (a bad file's error names the file).
    AudioClipHandle clip(std::string_view path);
    static void registerClip(std::string path, std::function<AudioClip()> builder);
    // How long a registered clip lasts, known without making it. Where nothing is heard a clip of
    // that length and no sound stands in for it when it plays: a voice then ends, loops and reports
    // its place as the real clip's would, and the synthesis is saved. `length` must agree with
    // what `builder` makes; a sample rate of 0 stands for a length not known, and the clip is made.
    struct Length {
        int sampleRate = 44100;
        int channels = 1;
        std::size_t frames = 0;
    };
    static void registerClip(std::string path, std::function<AudioClip()> builder, std::function<Length()> length);
    // The length registered with a clip, if any.
    static std::optional<Length> clipLength(std::string_view path);
    static bool hasClip(std::string_view path);
    // The samples a registered builder made (built once per process), for a builder that starts
    // from another clip; null for a path with no builder.
    static const AudioClip* builtClip(std::string_view path);
    // Whether clip(path) has been asked for already on this system (it then costs a lookup).
    bool isLoaded(std::string_view path) const;
    // Where nothing is heard a synthesised clip may wait until it first plays; where a player
    // listens it is made as the scene loads, so a first horn does not stall a frame.
    bool defersSynthesis() const { return output_ == AudioOutput::Null; }

    void frameEnd() override;

    // On the loopback output every frame renders its share of the mix (frame time × sample rate)
    // into a recording, so a run's sound follows its simulated clock exactly.
    bool recording() const { return loopback_ != nullptr; }
    const std::vector<float>& recorded() const { return recorded_; }
    // The recording as a 16-bit PCM WAV file; false (logged with the path) when it cannot be written.
    bool writeRecording(const std::string& path) const;

private:
    Engine& engine_;
    AudioOutput output_;
    AudioSystem audio_;
    std::map<std::string, AudioClipHandle, std::less<>> loaded_;
    bool paused_ = false;
    class OpenALAudioBackend* loopback_ = nullptr;
    std::vector<float> recorded_;
    double pendingFrames_ = 0.0;
    AudioEngineSystem* previous_ = nullptr;
};

}  // namespace engine
