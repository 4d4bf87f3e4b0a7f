#pragma once

#include <filesystem>

namespace engine {

// What the game may ask of the machine it runs on.
struct DeviceInfo {
    int systemMemoryMB = 8192;
    int graphicsMemoryMB = 1024;
    int processorCount = 4;
    int screenWidth = 1280;
    int screenHeight = 720;

    static DeviceInfo reference();  // fixed figures for headless runs
    static DeviceInfo probe();      // this machine

    // Where the game keeps its data ($XDG_DATA_HOME/haulier) and its downloads ($XDG_CACHE_HOME/haulier).
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path cachePath();
    static void setPersistentDataPath(std::filesystem::path path);
    static void clearCache();
};

}  // namespace engine
