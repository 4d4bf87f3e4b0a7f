/*
 * Installs the built game into a temporary prefix with cmake, checks that key files are there,
 * then starts the installed program headless and reads its JSON result. Both commands go through
 * one helper that returns the output and the exit status.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs a shell command and returns its standard output; messages on stderr are dropped so that
// they cannot mix with the JSON. If the pipe cannot be opened, status is left untouched.
std::string output(const std::string& command, int& status) {
    std::string out;
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    // pclose waits for the command to end, then WEXITSTATUS takes the exit code out of the wait
    // status.
    status = WEXITSTATUS(pclose(pipe));
    return out;
}

}  // namespace

// What `cmake --install` gives a user: a game that starts from the prefix alone.
TEST(Install, InstalledGameStartsFromItsPrefix) {
    const fs::path prefix = fs::temp_directory_path() / ("haulier-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    // Starts as a failure, so a command that never ran does not pass for a success.
    int status = -1;
    output(std::string(HAULIER_CMAKE) + " --install " + HAULIER_BIN_DIR + " --prefix " + prefix.string(), status);
    ASSERT_EQ(status, 0) << "cmake --install failed";
    for (const char* file : {"bin/haulier", "bin/haulier-mobile", "share/haulier/world/network.json",
                             "share/haulier/Missions/voltovn/0.txt", "share/applications/haulier.desktop",
                             "share/icons/hicolor/256x256/apps/haulier.png"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    // Run from elsewhere, so nothing but the prefix can supply the assets.
    const fs::path prefs = prefix / "prefs";
    fs::create_directories(prefs);
    // HAULIER_ASSETS is unset because an inherited value could point the game at assets outside
    // the prefix.
    const std::string out = output("cd / && env -u HAULIER_ASSETS " + (prefix / "bin/haulier").string() +
                                       " --headless --frames 60 --prefs-dir " + prefs.string(),
                                   status);
    ASSERT_EQ(status, 0) << out;
    const auto line = nlohmann::json::parse(out);
    EXPECT_EQ(line["active_scene"], "GameScene");
    EXPECT_EQ(line["errors"], 0) << "every asset found";
    fs::remove_all(prefix);
}
