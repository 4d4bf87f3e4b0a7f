#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/VirtualDisplay.h"

namespace fs = std::filesystem;

namespace {

engine::Image shoot(const fs::path& dir, int frames) {
    const fs::path png = dir / ("shot" + std::to_string(frames) + ".png");
    const std::string cmd = "MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 " + std::string(HAULIER_DESKTOP_EXE) +
                            " --scene VXToolsTestScene --frames " + std::to_string(frames) + " --screenshot " +
                            png.string() + " --prefs-dir " + dir.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto image = engine::loadImageFile(png.string());
    return image ? *image : engine::Image{};
}

}  // namespace

TEST(GameScreenshot, TestSceneShowsTheTurningCubeOverGroundAndSky) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    engine::VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    const fs::path dir = fs::temp_directory_path() / ("haulier-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const engine::Image a = shoot(dir, 30);
    const engine::Image b = shoot(dir, 60);
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(a.height, 720);
    const auto centre = b.pixel(640, 340);
    EXPECT_GT(centre.r, centre.g + 60) << "the red cube stands in the middle";
    const auto sky = b.pixel(640, 10);
    EXPECT_GT(sky.b, sky.r) << "sky above";
    const auto ground = b.pixel(640, 700);
    EXPECT_GT(ground.g, ground.b) << "green ground below";
    int differing = 0;
    for (int y = 200; y < 480; y += 4) {
        for (int x = 480; x < 800; x += 4) {
            const auto p = a.pixel(x, y);
            const auto q = b.pixel(x, y);
            if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) > 30) ++differing;
        }
    }
    EXPECT_GT(differing, 20) << "the cube turned between frame 30 and 60";
    fs::remove_all(dir);
}
