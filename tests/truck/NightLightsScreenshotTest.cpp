#include <gtest/gtest.h>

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
    int x0, y0, x1, y1;
};

double luma(const engine::Image& img, Region a) {
    double sum = 0;
    int n = 0;
    for (int y = a.y0; y < a.y1; y += 2)
        for (int x = a.x0; x < a.x1; x += 2) {
            const auto p = img.pixel(x, y);
            sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
            ++n;
        }
    return sum / n;
}

int redPixels(const engine::Image& img, Region a) {
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) {
            const auto p = img.pixel(x, y);
            if (p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b) ++n;
        }
    return n;
}

const Region kRoadAhead{460, 262, 550, 360};  // the road beside and beyond the cab, seen from the chase camera
const Region kRig{380, 330, 1100, 640};        // the truck and trailer with the road under them

}  // namespace

// One drive at night: the left indicator and the light switch pressed by their keys, then the brake held.
TEST(NightLightsScreenshot, HeadlightsLightTheRoadAndBrakeLightsGlowRed) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    engine::VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    const fs::path dir = fs::temp_directory_path() / ("haulier-night-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(std::string(HAULIER_SOURCE_DIR) + "/tests/screenshots/night-lights.script");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (std::size_t at; (at = script.find("SHOTS")) != std::string::npos;) script.replace(at, 5, dir.string());
    std::ofstream(dir / "run.script") << script;
    const std::string cmd = "MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 " + std::string(HAULIER_DESKTOP_EXE) +
                            " --scene GameScene --frames 2000 --clock '2026-06-21 23:30' --script " + (dir / "run.script").string() +
                            " --prefs-dir " + dir.string() + " > " + (dir / "summary.json").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto load = [&](const char* name) {
        auto image = engine::loadImageFile((dir / name).string());
        EXPECT_TRUE(image) << name;
        return image ? *image : engine::Image(1280, 720);
    };
    const engine::Image on = load("on.png"), off = load("off.png"), brake = load("brake.png");

    EXPECT_GT(luma(on, kRoadAhead), luma(off, kRoadAhead) + 8.0) << "headlights light the road ahead; pictures in " << dir;
    EXPECT_GT(redPixels(brake, kRig), redPixels(off, kRig) + 200) << "brake lights glow red";

    std::ifstream summary(dir / "summary.json");
    std::string line;
    std::getline(summary, line);
    EXPECT_NE(line.find("\"lights\":{\"brake\":true,\"hazard\":false,\"head\":false,\"left\":true,\"reverse\":false,\"right\":false}"), std::string::npos) << line;
    EXPECT_NE(line.find("\"is_night\":true"), std::string::npos) << line;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
