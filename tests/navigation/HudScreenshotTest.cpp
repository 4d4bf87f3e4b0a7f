#include <gtest/gtest.h>

#include <string>

#include "platform/render/Image.h"
#include "screenshots/ScriptedGameRun.h"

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
    ScriptedGameRun game("hud");
    ASSERT_TRUE(game.displayRunning());
    ASSERT_TRUE(game.play("hud.script"));
    const engine::Image standing = game.shot("standing.png"), speed = game.shot("speed.png"), pause = game.shot("pause.png");
    for (const Region& r : {kSpeedNeedle, kRpmNeedle})
        EXPECT_GT(changed(standing, speed, r), 40) << r.what << " moved off its rest";
    EXPECT_GT(pale(speed, kGpsPanel), 300) << "speed, distance, time and limit on the GPS panel";
    EXPECT_GT(pale(pause, kPauseMap, 215), 20000) << "the map's paper fills the pause map";

    const std::string line = game.summary();
    EXPECT_NE(line.find("\"cities_welcomed\":[]"), std::string::npos) << "the start city is not welcomed: " << line;
}
