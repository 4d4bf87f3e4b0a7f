/*
 * Ties the sound system to the engine's frame and turns clip paths into handles. Builders, lengths
 * and finished clips live in process-wide maps, while each instance keeps its own path-to-handle
 * map because handles belong to its own AudioSystem. A path is tried as an already loaded handle,
 * a silent clip of known length, a built clip and then a WAV file. At frame end the engine's pause
 * is passed on before the backend advances, and on loopback that frame's share of the mix is
 * recorded.
 */
#include "platform/audio/AudioEngineSystem.h"

#include "platform/core/Engine.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {
// The newest live instance. Each one saves its predecessor and puts it back on destruction, so
// nested instances must be destroyed in reverse order of creation.
AudioEngineSystem* gCurrent = nullptr;
// A function-local static is constructed on first use, so a registration made during static
// initialisation does not depend on the order of source files.
std::map<std::string, std::function<AudioClip()>, std::less<>>& builders() {
    static std::map<std::string, std::function<AudioClip()>, std::less<>> b;
    return b;
}
std::map<std::string, std::function<AudioEngineSystem::Length()>, std::less<>>& lengths() {
    static std::map<std::string, std::function<AudioEngineSystem::Length()>, std::less<>> l;
    return l;
}
// What the builders made, kept for the process: a builder is deterministic, and a second game in
// the same process (a benchmark's second run, a test's next scene) need not synthesise again.
std::map<std::string, AudioClip, std::less<>>& built() {
    static std::map<std::string, AudioClip, std::less<>> b;
    return b;
}
}  // namespace

AudioEngineSystem::AudioEngineSystem(Engine& engine, AudioOutput output)
    : engine_(engine), output_(output), audio_(createAudioBackend(output)) {
    previous_ = gCurrent;
    gCurrent = this;
    if (output == AudioOutput::Loopback) {
        // The factory may have fallen back to the null backend; the cast then gives null and
        // recording() stays false.
        auto* backend = dynamic_cast<OpenALAudioBackend*>(&audio_.backend());
        if (backend && backend->isLoopback()) loopback_ = backend;
    }
    engine_.addSystem(this, 50);
}

AudioEngineSystem::~AudioEngineSystem() {
    engine_.removeSystem(this);
    gCurrent = previous_;
}

AudioEngineSystem* AudioEngineSystem::current() { return gCurrent; }

void AudioEngineSystem::registerClip(std::string path, std::function<AudioClip()> builder) {
    // Registering a path again drops its finished clip and its length, so the new builder takes
    // effect. Pointers from builtClip() to the old clip end here, but an instance that already
    // loaded the path keeps its handle.
    if (auto it = built().find(path); it != built().end()) built().erase(it);
    if (auto it = lengths().find(path); it != lengths().end()) lengths().erase(it);
    builders()[std::move(path)] = std::move(builder);
}

void AudioEngineSystem::registerClip(std::string path, std::function<AudioClip()> builder, std::function<Length()> length) {
    // This call erases any length stored for the path, so the new length must be stored after it.
    // It gets a copy of path because the next line still needs the string.
    registerClip(path, std::move(builder));
    if (length) lengths()[std::move(path)] = std::move(length);
}

std::optional<AudioEngineSystem::Length> AudioEngineSystem::clipLength(std::string_view path) {
    const auto it = lengths().find(path);
    if (it == lengths().end()) return std::nullopt;
    return it->second();
}

bool AudioEngineSystem::hasClip(std::string_view path) { return builders().find(path) != builders().end(); }

const AudioClip* AudioEngineSystem::builtClip(std::string_view path) {
    if (auto made = built().find(path); made != built().end()) return &made->second;
    auto b = builders().find(path);
    if (b == builders().end()) return nullptr;
    // Nested builds may insert into the map meanwhile; std::map keeps references to its other
    // elements valid, so clips handed out earlier stay where they are.
    AudioClip clip = b->second();  // may ask for other built clips
    return &built().insert_or_assign(std::string(path), std::move(clip)).first->second;
}

bool AudioEngineSystem::isLoaded(std::string_view path) const { return loaded_.find(path) != loaded_.end(); }

AudioClipHandle AudioEngineSystem::clip(std::string_view path) {
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    AudioClipHandle handle;
    const std::optional<Length> length = defersSynthesis() ? clipLength(path) : std::nullopt;
    // Stereo of 1000 frames becomes 2000 zero samples. A length outside these ranges falls through
    // to the builder.
    if (length && length->channels >= 1 && length->channels <= 2 && length->sampleRate > 0) {
        // Nothing is heard: silence as long as the clip is all a voice needs.
        handle = audio_.addClip(AudioClip::fromInt16(std::string(path), length->sampleRate, length->channels,
                                                     std::vector<std::int16_t>(length->frames * std::size_t(length->channels))));
    } else if (const AudioClip* made = builtClip(path)) {
        handle = audio_.addClip(*made);
    } else if (auto file = Resources::locate(std::string(path) + ".wav")) {
        // Packaged clips (songs, music) are WAV files in the resource store.
        if (auto wav = readWav(file->string())) handle = audio_.addClip(std::move(*wav));
    } else {
        Log::error("audio clip not found: " + std::string(path));
    }
    // A failed lookup stores its empty handle too, so later calls neither search nor log again.
    loaded_.emplace(std::string(path), handle);
    return handle;
}

void AudioEngineSystem::frameEnd() {
    if (engine_.audioPaused() != paused_) {
        paused_ = engine_.audioPaused();
        audio_.setPaused(paused_);
    }
    audio_.update(engine_.time().unscaledDeltaTime);
    if (loopback_) {
        // The fraction is carried over so the recording does not drift: at 60 frames a second each
        // adds 367.5 samples, rendered as 367 and 368 in turn.
        pendingFrames_ += static_cast<double>(engine_.time().unscaledDeltaTime) * kLoopbackSampleRate;
        const auto frames = static_cast<int>(pendingFrames_);
        if (frames > 0) {
            pendingFrames_ -= frames;
            const std::size_t at = recorded_.size();
            recorded_.resize(at + static_cast<std::size_t>(frames));
            loopback_->render(recorded_.data() + at, frames);
        }
    }
}

bool AudioEngineSystem::writeRecording(const std::string& path) const {
    if (!loopback_) {
        Log::error("audio: nothing recorded for " + path + " (no loopback device)");
        return false;
    }
    return writeWav(path, AudioClip::fromFloat("recording", kLoopbackSampleRate, 1, recorded_).toInt16());
}

}  // namespace engine
