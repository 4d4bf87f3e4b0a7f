#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sky/DeviceClock.h"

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
    std::filesystem::path audioOut;  // headless: the run's mixed sound as a 16-bit WAV
    bool autopilot = false;
    std::optional<int> fps;          // window frame-rate cap, 0 uncapped; wins over the stored setting
    int quality = -1;             // 0..5 fixes the graphics quality; -1: the automatic choice
    int screenWidth = 0;          // headless: the display size the automatic quality judges; 0: the --size, else the reference
    int screenHeight = 0;
    int windowWidth = 0;          // --size: the window (headless: the screen the UI lays out on); 0: fit the display
    int windowHeight = 0;
    std::filesystem::path uiDump;    // at exit, every visible UI element as JSON
    std::optional<LocalDateTime> clock;  // --clock "YYYY-MM-DD HH:MM": the device clock stands there
    bool systemClock = false;            // --clock now
    bool showHelp = false;
};

// Parses the command line; on a bad argument returns nothing and sets `error`.
std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace launcher
