#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/VirtualDisplay.h"

namespace fs = std::filesystem;

namespace {

struct Region {
    const char* what;
    int x0, y0, x1, y1;
};

// Pixels whose colour differs by more than 60 (summed over r, g, b) between two pictures.
int changed(const engine::Image& a, const engine::Image& b, const Region& r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const auto p = a.pixel(x, y);
            const auto q = b.pixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
        }
    return n;
}

// Pale pixels: text on the dark HUD panels, the map's paper.
int pale(const engine::Image& img, const Region& r, int threshold = 200) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const auto p = img.pixel(x, y);
            if (p.r > threshold && p.g > threshold && p.b > threshold) ++n;
        }
    return n;
}

// Window pixels, origin top left (as the PNG is stored).
const Region kSpeedNeedle{"speedometer needle", 385, 530, 505, 600};
const Region kRpmNeedle{"tachometer needle", 775, 530, 895, 600};
const Region kGpsPanel{"GPS panel", 370, 100, 910, 140};
const Region kPauseMap{"pause map", 370, 250, 910, 425};

}  // namespace

// A player drives off and pauses: the needles move off their rest, the GPS panel reads, the
// pause screen shows the large map.
TEST(HudScreenshot, NeedlesMoveThePanelReadsAndThePauseShowsTheMap) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    engine::VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    const fs::path dir = fs::temp_directory_path() / ("haulier-hud-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(std::string(HAULIER_SOURCE_DIR) + "/tests/screenshots/hud.script");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (std::size_t at; (at = script.find("SHOTS")) != std::string::npos;) script.replace(at, 5, dir.string());
    std::ofstream(dir / "run.script") << script;
    const std::string cmd = "MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 " + std::string(HAULIER_DESKTOP_EXE) +
                            " --script " + (dir / "run.script").string() + " --prefs-dir " + dir.string() + " > " +
                            (dir / "summary.json").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto load = [&](const char* name) {
        auto image = engine::loadImageFile((dir / name).string());
        EXPECT_TRUE(image) << name;
        return image ? *image : engine::Image(1280, 720);
    };
    const engine::Image standing = load("standing.png"), speed = load("speed.png"), pause = load("pause.png");
    for (const Region& r : {kSpeedNeedle, kRpmNeedle})
        EXPECT_GT(changed(standing, speed, r), 40) << r.what << " moved off its rest";
    EXPECT_GT(pale(speed, kGpsPanel), 300) << "speed, distance, time and limit on the GPS panel";
    EXPECT_GT(pale(pause, kPauseMap, 215), 20000) << "the map's paper fills the pause map";

    std::ifstream summary(dir / "summary.json");
    std::string line;
    std::getline(summary, line);
    EXPECT_NE(line.find("\"cities_welcomed\":[]"), std::string::npos) << "the start city is not welcomed: " << line;
    fs::remove_all(dir);
}
