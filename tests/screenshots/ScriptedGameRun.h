#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/VirtualDisplay.h"

// One windowed run of the real game on a display of its own, playing a script of
// tests/screenshots whose SHOTS stands for the run's folder; then its pictures and its summary.
// The folder is kept when the test fails, so the pictures can be looked at.
class ScriptedGameRun {
public:
    explicit ScriptedGameRun(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / ("haulier-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~ScriptedGameRun() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir_);
    }
    ScriptedGameRun(const ScriptedGameRun&) = delete;
    ScriptedGameRun& operator=(const ScriptedGameRun&) = delete;

    bool displayRunning() const { return display_.isRunning(); }
    const std::filesystem::path& dir() const { return dir_; }

    // Plays tests/screenshots/SCRIPT with the extra command-line flags; the command on failure.
    ::testing::AssertionResult play(const std::string& script, const std::string& flags = "") {
        std::ifstream in(std::string(HAULIER_SOURCE_DIR) + "/tests/screenshots/" + script);
        if (!in) return ::testing::AssertionFailure() << "no script " << script;
        std::stringstream text;
        text << in.rdbuf();
        std::string lines = text.str();
        for (std::size_t at; (at = lines.find("SHOTS")) != std::string::npos;) lines.replace(at, 5, dir_.string());
        std::ofstream(dir_ / "run.script") << lines;
        const std::string cmd = "MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 " +
                                std::string(HAULIER_DESKTOP_EXE) + " " + flags + " --script " + (dir_ / "run.script").string() +
                                " --prefs-dir " + dir_.string() + " > " + (dir_ / "summary.json").string() + " 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) return ::testing::AssertionFailure() << cmd;
        return ::testing::AssertionSuccess();
    }

    // A picture the script took; a blank one (and a failure) when it is missing.
    engine::Image shot(const std::string& name) const {
        auto image = engine::loadImageFile((dir_ / name).string());
        EXPECT_TRUE(image) << name;
        return image ? *image : engine::Image(1280, 720);
    }

    // The JSON line the game printed at exit.
    std::string summary() const {
        std::ifstream in(dir_ / "summary.json");
        std::string line;
        std::getline(in, line);
        return line;
    }

private:
    engine::VirtualDisplay display_;
    std::filesystem::path dir_;
};
