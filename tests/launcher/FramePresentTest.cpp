#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "launcher/Game.h"
#include "platform/core/Resources.h"
#include "platform/render/Image.h"
#include "platform/render/VirtualDisplay.h"

namespace fs = std::filesystem;

// A frame is shown while the next one updates: each one drawn must still be shown exactly once,
// the last at exit, and the screenshot must be the last frame drawn.
TEST(FramePresent, EveryDrawnFrameIsShownOnceTheLastAtExit) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // X, D-Bus and the driver keep allocations for the life of the process
#endif
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    engine::VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    const fs::path dir = fs::temp_directory_path() / ("haulier-present-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Resources::setRoots({std::string(HAULIER_BIN_DIR) + "/assets", std::string(HAULIER_SOURCE_DIR) + "/assets"});
    launcher::LaunchOptions o;
    o.scene = "VXToolsTestScene";
    o.prefsDir = dir / "prefs";
    o.frames = 5;
    o.windowWidth = 320;
    o.windowHeight = 180;
    o.screenshot = dir / "last.png";
    {
        launcher::Game game(o);
        ASSERT_EQ(game.run(), 0);
        ASSERT_NE(game.window(), nullptr);
        EXPECT_EQ(game.window()->framesShown(), 5);
    }
    const auto shot = engine::loadImageFile((dir / "last.png").string());
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 320);
    const auto sky = shot->pixel(160, 5);
    EXPECT_GT(sky.b, sky.r) << "the drawn frame, not an empty back buffer";
    fs::remove_all(dir);
}
