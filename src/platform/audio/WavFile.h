#pragma once

#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// RIFF WAVE files: 16-bit PCM or 32-bit float, mono or stereo. Failures are logged with the path.
bool writeWav(const std::string& path, const AudioClip& clip);
std::optional<AudioClip> readWav(const std::string& path);

}  // namespace engine
