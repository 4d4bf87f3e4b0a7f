#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/core/Log.h"

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Errors are what bad data is meant to produce: keep them, print none.
inline void quietLog() {
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    engine::Log::clear();
}

// A folder of this process's own, emptied for every input, for readers that take a file.
inline std::filesystem::path freshFolder(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void write(const std::filesystem::path& file, std::string_view content) {
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace fuzz
