/*
 * Maps the requested output to a backend and falls back to the null one when OpenAL cannot open a
 * device, so callers get a usable object and need no null check or second attempt.
 */
#include "platform/audio/AudioBackendFactory.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> createAudioBackend(AudioOutput output) {
    if (output == AudioOutput::Loopback) {
        if (auto loopback = OpenALAudioBackend::openLoopback(kLoopbackSampleRate, 1)) return loopback;
        Log::error("audio: no loopback device; nothing can be recorded");
    }
    if (output == AudioOutput::Device) {
        if (auto device = OpenALAudioBackend::openDefaultDevice()) return device;
        Log::warning("audio: no sound device; the game runs silent");
    }
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
