#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine {

enum class AudioOutput {
    Device,  // the default output device, or silence (logged) when the machine has none
    Null,    // silence that keeps state: headless runs and tests
    Loopback,  // OpenAL Soft rendering into memory on the frame clock: a headless run's recording
};

inline constexpr int kLoopbackSampleRate = 22050;  // mono

std::unique_ptr<AudioBackend> createAudioBackend(AudioOutput output);

}  // namespace engine
