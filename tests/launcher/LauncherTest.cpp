/*
 * Runs the built game executables as child processes and judges them by exit status, printed JSON
 * and files left behind; command line parsing is also tested directly. The helpers start a command
 * and provide an empty folder per test. Each run is given a preference folder where its saves
 * matter, because two runs may not use one folder at the same time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "launcher/LaunchOptions.h"
#include "platform/core/FolderLock.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string out;
};

// Captures standard output and exit code. Stderr is thrown away so that the output parses as JSON;
// tests that need the error text open their own pipe.
Result run(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    // A pipe that cannot be opened gives -1, which matches neither a success nor an expected
    // failure code.
    if (!pipe) return {-1, {}};
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

fs::path freshDir(const std::string& name) {
    // The process id keeps test processes running side by side out of each other's folders, and
    // the removal clears what an earlier process with the same id may have left.
    fs::path d = fs::temp_directory_path() / ("haulier-launch-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

}  // namespace

TEST(Launcher, BothTargetsStartThroughTheLoadingSceneAndReplayExactly) {
    for (const char* exe : {HAULIER_DESKTOP_EXE, HAULIER_MOBILE_EXE}) {
        const fs::path prefs = freshDir("replay");
        const std::string cmd = std::string(exe) + " --headless --frames 120 --prefs-dir " + prefs.string();
        const Result first = run(cmd);
        ASSERT_EQ(first.status, 0) << exe;
        const auto line = nlohmann::json::parse(first.out);
        EXPECT_EQ(line["scenes"], nlohmann::json({"StartupScene", "LoadingScene", "GameScene"})) << exe;
        EXPECT_EQ(line["active_scene"], "GameScene");
        EXPECT_EQ(line["hubs"], 1);
        EXPECT_EQ(line["errors"], 0);
        EXPECT_EQ(line["frames"], 120);
        // The second run reuses the folder of the first, so neither saved preferences nor timing
        // may change the printed line.
        EXPECT_EQ(run(cmd).out, first.out) << "the same run prints the same line";
        fs::remove_all(prefs);
    }
}

TEST(Launcher, BadArgumentsAreNamed) {
    struct Case { std::vector<std::string> args; const char* mentions; };
    // The error must quote the part at fault: the bad value where there is one, otherwise the
    // flag. For --audio-out it names --headless, the flag that is missing beside it.
    const Case cases[] = {
        {{"--frames", "ten"}, "ten"},
        {{"--seconds"}, "--seconds"},
        {{"--log-level", "loud"}, "loud"},
        {{"--bogus"}, "--bogus"},
        {{"--seed", "-3"}, "-3"},
        {{"--seconds", "nan"}, "nan"},
        {{"--seconds", "inf"}, "inf"},
        {{"--seconds", "-inf"}, "-inf"},
        {{"--prefs-dir", ""}, "--prefs-dir"},
        {{"--script", ""}, "--script"},
        {{"--audio-out", "drive.wav"}, "--headless"},
        {{"--quality", "6"}, "6"},
        {{"--quality", "high"}, "high"},
        {{"--screen", "1920"}, "1920"},
        {{"--screen", "0x600"}, "0x600"},
        {{"--size", "800"}, "800"},
        {{"--size", "800x-6"}, "800x-6"},
        {{"--ui-dump", ""}, "--ui-dump"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(launcher::parseCommandLine(c.args, error).has_value()) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    auto ok = launcher::parseCommandLine({"--headless", "--frames", "5", "--seconds", "2.5", "--scene", "GameScene"}, error);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->headless);
    EXPECT_EQ(ok->frames, 5);
    EXPECT_DOUBLE_EQ(ok->seconds, 2.5);
    EXPECT_EQ(ok->scene, "GameScene");
    // The parser cannot know the scene names, so an unknown scene has to be caught by the program
    // itself, which exits with 1.
    EXPECT_EQ(run(std::string(HAULIER_DESKTOP_EXE) + " --scene NoSuchScene --headless --frames 1").status, 1);
}

TEST(Launcher, ScriptsDriveTheRunAndBadLinesStopIt) {
    const fs::path dir = freshDir("script");
    const fs::path good = dir / "good.txt";
    const fs::path bad = dir / "bad.txt";
    std::FILE* f = std::fopen(good.c_str(), "w");
    std::fputs("# hold throttle, then stop\n0.5 key down UpArrow\n0.9 key up UpArrow\n1.0 quit\n", f);
    // Closing flushes the text to disk before the game reads it.
    std::fclose(f);
    f = std::fopen(bad.c_str(), "w");
    // The fault, "dwn", is on the second line, so the message must say bad.txt:2 and not just name
    // the file.
    std::fputs("0.5 key down UpArrow\n0.7 key dwn UpArrow\n", f);
    std::fclose(f);
    const std::string base = std::string(HAULIER_DESKTOP_EXE) + " --headless --prefs-dir " + dir.string() + " --script ";
    // No --frames or --seconds is given, so the script's quit at 1.0 is what has to end this run.
    const Result ran = run(base + good.string());
    ASSERT_EQ(ran.status, 0);
    const auto line = nlohmann::json::parse(ran.out);
    EXPECT_NEAR(line["seconds"].get<double>(), 1.0, 0.05) << "the script's quit ends the run";
    std::string errors;
    // Opens its own pipe with stderr joined to stdout, since run would drop the message looked
    // for.
    std::FILE* p = popen((base + bad.string() + " 2>&1").c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) errors += buf;
    EXPECT_NE(WEXITSTATUS(pclose(p)), 0);
    EXPECT_NE(errors.find("bad.txt:2"), std::string::npos) << errors;
    fs::remove_all(dir);
}

TEST(Launcher, OnePreferenceFolderServesOneRunAndLostSavesFailTheRun) {
    const fs::path dir = freshDir("lock");
    const std::string base = std::string(HAULIER_DESKTOP_EXE) + " --headless --frames 1 --prefs-dir ";
    std::string said;
    {
        // This process plays the part of the first running game. The lock lasts until the end of
        // the block, so the child started inside it must be refused.
        const engine::FolderLock running(dir);
        ASSERT_TRUE(running.held());
        std::FILE* p = popen((base + dir.string() + " 2>&1").c_str(), "r");
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) said += buf;
        EXPECT_NE(WEXITSTATUS(pclose(p)), 0) << said;
    }
    EXPECT_NE(said.find("already running"), std::string::npos) << said;
    EXPECT_NE(said.find(dir.string()), std::string::npos) << said;
    // Checked before the next run, which may write its own file there.
    EXPECT_FALSE(fs::exists(dir / "prefs.json")) << "the second run wrote nothing";

    // The lock went with the block above, so the same command on the same folder now succeeds.
    const Result free = run(base + dir.string());
    ASSERT_EQ(free.status, 0);
    EXPECT_EQ(nlohmann::json::parse(free.out)["save_errors"], 0);

    // A plain file stands where a parent folder would be needed, so the path below it cannot be
    // created and the saves must fail.
    std::FILE* f = std::fopen((dir / "plain-file").c_str(), "w");
    std::fclose(f);
    const Result lost = run(base + (dir / "plain-file" / "prefs").string());
    EXPECT_EQ(lost.status, 1) << "a headless run whose saves were lost fails";
    // The JSON line is still printed when saving fails, and it counts the lost saves.
    EXPECT_GE(nlohmann::json::parse(lost.out)["save_errors"].get<int>(), 1);
    fs::remove_all(dir);
}
