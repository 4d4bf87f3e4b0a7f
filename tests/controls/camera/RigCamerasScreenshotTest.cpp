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

// The tractor's dark green paint, lit or in shade; grass, trees and the HUD's greens are lighter
// or yellower.
bool isTractor(glm::u8vec4 p) { return p.r < 70 && p.g > p.r + 30 && p.b > p.r + 20 && p.b < p.g; }

struct Share {
    int pixels = 0;
    double x = 0, y = 0;  // centre, 0..1 across the picture, y down
};

Share tractorIn(const engine::Image& img) {
    Share s;
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2)
            if (isTractor(img.pixel(x, y))) {
                ++s.pixels;
                s.x += double(x) / img.width;
                s.y += double(y) / img.height;
            }
    if (s.pixels) s.x /= s.pixels, s.y /= s.pixels;
    s.pixels *= 4;
    return s;
}

// Share of the band under the HUD's key hints that is the dark, grey dashboard (not road, not hood).
double dashboardBelow(const engine::Image& img) {
    int dash = 0, n = 0;
    for (int y = img.height - 28; y < img.height; y += 2)
        for (int x = 140; x < img.width - 140; x += 4) {
            const auto p = img.pixel(x, y);
            const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            dash += hi < 70 && hi - lo < 15;
            ++n;
        }
    return double(dash) / n;
}

}  // namespace

// One drive standing at the start: C twice, from the orbit to the driver's seat to the chase.
TEST(RigCamerasScreenshot, OrbitAndChaseShowTheTractorAndTheSeatShowsTheCab) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    engine::VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    const fs::path dir = fs::temp_directory_path() / ("haulier-rigcams-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(std::string(HAULIER_SOURCE_DIR) + "/tests/screenshots/rig-cameras.script");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (std::size_t at; (at = script.find("SHOTS")) != std::string::npos;) script.replace(at, 5, dir.string());
    std::ofstream(dir / "run.script") << script;
    const std::string cmd = "MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 " + std::string(HAULIER_DESKTOP_EXE) +
                            " --scene GameScene --frames 2000 --size 1280x720 --script " + (dir / "run.script").string() +
                            " --prefs-dir " + dir.string() + " > " + (dir / "summary.json").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto load = [&](const char* name) {
        auto image = engine::loadImageFile((dir / name).string());
        EXPECT_TRUE(image) << name;
        return image ? *image : engine::Image(1280, 720);
    };
    const engine::Image orbit = load("orbit.png"), seat = load("seat.png"), chase = load("chase.png");

    // From straight behind and low, the trailer hid the tractor; now the cab shows past it, in
    // the middle of the picture.
    for (const auto& [name, img] : {std::pair{"orbit", &orbit}, std::pair{"chase", &chase}}) {
        const Share s = tractorIn(*img);
        EXPECT_GT(s.pixels, 500) << name << ": the tractor shows; pictures in " << dir;
        EXPECT_NEAR(s.x, 0.5, 0.15) << name;
        EXPECT_NEAR(s.y, 0.5, 0.2) << name;
    }
    // From the seat: the dashboard across the bottom, the road through the windscreen.
    EXPECT_GT(dashboardBelow(seat), 0.8) << "the dashboard fills the bottom; pictures in " << dir;
    EXPECT_LT(dashboardBelow(orbit), 0.3);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
