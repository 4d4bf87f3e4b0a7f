#include "platform/audio/AudioEngineSystem.h"

#include "platform/core/Engine.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {
AudioEngineSystem* gCurrent = nullptr;
std::map<std::string, std::function<AudioClip()>, std::less<>>& builders() {
    static std::map<std::string, std::function<AudioClip()>, std::less<>> b;
    return b;
}
}  // namespace

AudioEngineSystem::AudioEngineSystem(Engine& engine, AudioOutput output)
    : engine_(engine), audio_(createAudioBackend(output)) {
    previous_ = gCurrent;
    gCurrent = this;
    engine_.addSystem(this, 50);
}

AudioEngineSystem::~AudioEngineSystem() {
    engine_.removeSystem(this);
    gCurrent = previous_;
}

AudioEngineSystem* AudioEngineSystem::current() { return gCurrent; }

void AudioEngineSystem::registerClip(std::string path, std::function<AudioClip()> builder) {
    builders()[std::move(path)] = std::move(builder);
}

bool AudioEngineSystem::hasClip(std::string_view path) { return builders().find(path) != builders().end(); }

AudioClipHandle AudioEngineSystem::clip(std::string_view path) {
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    AudioClipHandle handle;
    if (auto b = builders().find(path); b != builders().end()) {
        handle = audio_.addClip(b->second());
    } else if (auto file = Resources::locate(std::string(path) + ".wav")) {
        // Packaged clips (songs, music) are WAV files in the resource store.
        if (auto wav = readWav(file->string())) handle = audio_.addClip(std::move(*wav));
    } else {
        Log::error("audio clip not found: " + std::string(path));
    }
    loaded_.emplace(std::string(path), handle);
    return handle;
}

void AudioEngineSystem::frameEnd() {
    if (engine_.audioPaused() != paused_) {
        paused_ = engine_.audioPaused();
        audio_.setPaused(paused_);
    }
    audio_.update(engine_.time().unscaledDeltaTime);
}

}  // namespace engine
