#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace launcher {

struct LaunchOptions {
    bool headless = false;
    long frames = -1;       // stop after this many frames; -1: no limit
    double seconds = -1.0;  // stop after this much simulated time; -1: no limit
    std::uint64_t seed = 1;
    std::filesystem::path prefsDir;  // empty: the user's data folder
    std::filesystem::path script;
    std::string scene;               // start scene; empty: the start-up scene
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    std::filesystem::path screenshot;
    bool autopilot = false;
    int quality = -1;                // graphics quality level 0-5 to start with; -1: the game's own choice
    bool showHelp = false;
};

// Parses the command line; on a bad argument returns nothing and sets `error`.
std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace launcher
