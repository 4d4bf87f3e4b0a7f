/*
 * Runs the game at several sizes and checks the geometry of its screen from outside. dumpAfter
 * starts a headless run that writes its UI elements to a JSON file, and expectPlayable checks
 * their rectangles; a script file brings the game to the driving screen first. The last test opens
 * a real window on a virtual display and follows its size and place through prefs.json from one
 * run to the next.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/VirtualDisplay.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Size { int width; int height; };
// Two sizes are 16:9 and one is 4:3, so the layout is tried at different shapes as well as scales.
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {800, 600}};

struct Box { float x0, y0, x1, y1; };
// The dump stores a rect as four numbers, the low corner first and then the high corner, in pixels
// of the run's screen size.
Box boxOf(const json& e) {
    const auto& r = e.at("rect");
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}
// True if a lies within b, where each side may stick out by slack pixels to forgive rounding.
bool inside(const Box& a, const Box& b, float slack = 1.0f) {
    return a.x0 >= b.x0 - slack && a.y0 >= b.y0 - slack && a.x1 <= b.x1 + slack && a.y1 <= b.y1 + slack;
}
// Shares more than 2 pixels each way.
bool overlaps(const Box& a, const Box& b) {
    // The shared width is the smaller right edge less the larger left edge, negative if the boxes
    // are apart. Boxes spanning 0 to 100 and 99 to 200 share 1 pixel in x and so do not count as
    // overlapping.
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 2.0f && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 2.0f;
}
std::string describe(const json& e) { return e.at("path").get<std::string>() + " " + e.at("rect").dump(); }

// Runs the game headless at a size and reads the UI it leaves on screen.
json dumpAfter(const Size& size, const std::string& extra, const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("haulier-layout-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "ui.json";
    const std::string cmd = std::string(HAULIER_DESKTOP_EXE) + " --headless --prefs-dir " + dir.string() + " --size " +
                            std::to_string(size.width) + "x" + std::to_string(size.height) + " --ui-dump " +
                            dump.string() + " " + extra + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << cmd;
    std::ifstream in(dump);
    // Parsing without exceptions: a missing or broken dump gives a discarded value, which fails
    // the is_array check in expectPlayable instead of throwing.
    json list = json::parse(in, nullptr, false);
    // The values have been read into list by now, so the folder can go.
    fs::remove_all(dir);
    return list;
}

fs::path writeScript(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / ("haulier-layout-" + name + "-" + std::to_string(::getpid()) + ".script");
    std::ofstream(p) << text;
    return p;
}

// What a player must be able to rely on at every size: controls do not sit on one another and
// no label runs off the screen.
void expectPlayable(const json& list, const Size& size, const std::string& where) {
    // ASSERT leaves this function only; the calling test carries on with its own checks.
    ASSERT_TRUE(list.is_array()) << where;
    const Box screen{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    // Points into list, which stays alive and unchanged for the whole call.
    std::vector<const json*> controls;
    for (const json& e : list) {
        if (e.at("clickable").get<bool>()) controls.push_back(&e);
        if (e.contains("text") && !e.at("text").get<std::string>().empty()) {
            EXPECT_TRUE(inside(boxOf(e), screen)) << where << ": text off the screen: " << describe(e);
        }
    }
    // Without controls the pair loop below would pass without having compared anything.
    EXPECT_FALSE(controls.empty()) << where;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once and no control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Box a = boxOf(*controls[i]);
            const Box b = boxOf(*controls[j]);
            // A control wholly within another is taken as nested, such as a button on a clickable
            // panel, and is not an overlap. Slack is 0 here, so a box sticking out by a pixel
            // still goes on to the overlap check.
            if (inside(a, b, 0.0f) || inside(b, a, 0.0f)) continue;
            EXPECT_FALSE(overlaps(a, b)) << where << ": " << describe(*controls[i]) << " overlaps " << describe(*controls[j]);
        }
    }
}

}  // namespace

TEST(UILayout, TheGarageFitsEverySize) {
    for (const Size& size : kSizes) {
        const std::string where = "garage " + std::to_string(size.width) + "x" + std::to_string(size.height);
        const json list = dumpAfter(size, "--scene GameScene --frames 120", "garage");
        expectPlayable(list, size, where);
        bool play = false;
        // Finding the path is not enough: the same element must also be clickable.
        for (const json& e : list) play = play || (e.at("path") == "/HUDS/Huds/MenuDefault/Play" && e.at("clickable"));
        EXPECT_TRUE(play) << where << ": PLAY is on screen and takes a press";
    }
}

TEST(UILayout, TheDrivingHudFitsEverySize) {
    // Picks a truck at 2.5, presses Play a second later and quits at 5.0, so the dump shows the
    // screen that follows Play.
    const fs::path script = writeScript("hud", "2.5 press /HUDS/Huds/MenuDefault/Trucks/mechurban\n"
                                               "3.5 press /HUDS/Huds/MenuDefault/Play\n"
                                               "5.0 quit\n");
    for (const Size& size : kSizes) {
        const std::string where = "driving " + std::to_string(size.width) + "x" + std::to_string(size.height);
        const json list = dumpAfter(size, "--scene GameScene --script " + script.string(), "hud");
        expectPlayable(list, size, where);
        bool reset = false;
        // The reset button belongs to the driving HUD, so finding it proves the script got past
        // the garage and the layout check did not just measure the menu again.
        for (const json& e : list) reset = reset || (e.at("path") == "/HUDS/Huds/GameHUD/ButtonReset" && e.at("clickable"));
        EXPECT_TRUE(reset) << where << ": the driving HUD is up";
    }
    fs::remove(script);
}

namespace {

nlohmann::json readPrefs(const fs::path& dir) {
    std::ifstream in(dir / "prefs.json");
    return json::parse(in, nullptr, false);
}

int prefInt(const json& prefs, const char* key) {
    // -1 stands for an entry that is absent, so a missing value can be told from a stored 0.
    return prefs.contains(key) ? prefs.at(key).at("value").get<int>() : -1;
}

}  // namespace

// On a small display the window opens inside it; the size and place a player leaves are where the
// next played run opens.
TEST(UILayout, TheWindowFitsTheDisplayAndOpensWhereItWasLeft) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    engine::VirtualDisplay display(800, 600);
    ASSERT_TRUE(display.isRunning());
    const fs::path dir = fs::temp_directory_path() / ("haulier-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = writeScript("window", "1.0 quit\n");
    // Runs without --headless because a real window is needed. Leak detection is switched off for
    // the child, as a leak report would change its exit status.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(HAULIER_DESKTOP_EXE) + " --prefs-dir " +
                            dir.string() + " --scene GameScene --script " + script.string() + " >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    json prefs = readPrefs(dir);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_LE(prefInt(prefs, "WindowWidth"), 800);
    EXPECT_LE(prefInt(prefs, "WindowHeight"), 600);
    // The upper limits above would also hold for the -1 of a missing entry; this one rules that
    // out.
    EXPECT_GT(prefInt(prefs, "WindowWidth"), 0);
    EXPECT_EQ(prefInt(prefs, "WindowFullscreen"), 0);

    // A window the player moved and sized comes back there.
    const struct { const char* key; int value; } left[] = {{"WindowWidth", 700}, {"WindowHeight", 500}, {"WindowX", 30}, {"WindowY", 40}};
    // Changes four entries in the prefs just read and keeps the others, in the type and value form
    // that readPrefs and prefInt expect.
    for (const auto& l : left) prefs[l.key] = {{"type", "int"}, {"value", l.value}};
    std::ofstream(dir / "prefs.json") << prefs.dump();
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    prefs = readPrefs(dir);
    // The second run writes the file again on its way out, so equal numbers mean that the window
    // opened at this size and place and was saved from there.
    for (const auto& l : left) EXPECT_EQ(prefInt(prefs, l.key), l.value) << l.key;
    fs::remove_all(dir);
    fs::remove(script);
}
