#include <gtest/gtest.h>

#include <string>

#include "platform/render/Image.h"
#include "screenshots/ScriptedGameRun.h"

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
    ScriptedGameRun game("night");
    ASSERT_TRUE(game.displayRunning());
    ASSERT_TRUE(game.play("night-lights.script", "--scene GameScene --frames 2000 --clock '2026-06-21 23:30'"));
    const engine::Image on = game.shot("on.png"), off = game.shot("off.png"), brake = game.shot("brake.png");

    EXPECT_GT(luma(on, kRoadAhead), luma(off, kRoadAhead) + 8.0) << "headlights light the road ahead; pictures in " << game.dir();
    EXPECT_GT(redPixels(brake, kRig), redPixels(off, kRig) + 200) << "brake lights glow red";

    const std::string line = game.summary();
    EXPECT_NE(line.find("\"lights\":{\"brake\":true,\"hazard\":false,\"head\":false,\"left\":true,\"reverse\":false,\"right\":false}"), std::string::npos) << line;
    EXPECT_NE(line.find("\"is_night\":true"), std::string::npos) << line;
}
