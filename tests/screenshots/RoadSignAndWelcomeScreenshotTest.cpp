#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Image.h"
#include "screenshots/ScriptedGameRun.h"

namespace {

struct Region {
    int x0, y0, x1, y1;
};

// Pixels of a region that stand out from its most common colour: letters on a plain board.
int standingOut(const engine::Image& img, Region a) {
    auto key = [](glm::u8vec4 p) { return (p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16; };
    int counts[4096] = {};
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) ++counts[key(img.pixel(x, y))];
    int common = 0;
    for (int k = 1; k < 4096; ++k)
        if (counts[k] > counts[common]) common = k;
    const int r = (common / 256) * 16 + 8, g = (common / 16 % 16) * 16 + 8, b = common % 16 * 16 + 8;
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) {
            const auto p = img.pixel(x, y);
            if (std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) > 60) ++n;
        }
    return n;
}

// The welcome's pale yellow, which neither sky, walls, roofs nor fields have.
int welcomeYellow(const engine::Image& img, Region a) {
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) {
            const auto p = img.pixel(x, y);
            if (p.r > 190 && p.g > 170 && p.b < 170 && p.r - p.b > 60) ++n;
        }
    return n;
}

const Region kBoard{732, 345, 776, 366};     // inside the rim, 40 m ahead, seen from the driver's seat
const Region kWelcome{440, 160, 840, 210};  // the greeting under the GPS panel

}  // namespace

// A driver on the motorway reads the sign ahead of them, and is welcomed on driving into MUNICH
// (not into SALZBURGH, where the drive started).
TEST(RoadSignAndWelcomeScreenshot, SignReadsTowardsTheDriverAndTheCityWelcomes) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    ScriptedGameRun game("signs");
    ASSERT_TRUE(game.displayRunning());
    ASSERT_TRUE(game.play("signs-welcome.script", "--scene GameScene --frames 1000"));
    const engine::Image sign = game.shot("sign.png"), welcome = game.shot("welcome.png");

    EXPECT_GT(standingOut(sign, kBoard), 20) << "lettering on the board's face; pictures in " << game.dir();
    EXPECT_LT(welcomeYellow(sign, kWelcome), 30) << "no greeting on the open road";
    EXPECT_GT(welcomeYellow(welcome, kWelcome), 400) << "the greeting over the street";

    const std::string line = game.summary();
    EXPECT_NE(line.find("\"cities_welcomed\":[\"MUNICH\"]"), std::string::npos) << line;
    EXPECT_NE(line.find("\"errors\":0"), std::string::npos) << line;
}
