#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The first free name of `base`, `base.1`, `base.2` ... so that an earlier copy is never replaced.
std::filesystem::path freeName(const std::filesystem::path& base);

// Writes `text` to `file` through a temporary of its own in the same folder, flushed to the disk,
// then renamed over the old file, and flushes the folder: a crash leaves the old file or the new
// one, never half of either. On failure `error` says what failed and the old file is untouched.
bool replaceFileContents(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace engine
