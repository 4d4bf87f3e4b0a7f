#include <gtest/gtest.h>

#include <string>

#include "platform/render/Image.h"
#include "screenshots/ScriptedGameRun.h"

namespace {

struct Region {
    int x0, y0, x1, y1;
};

struct Mean {
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

Mean mean(const engine::Image& img, Region a) {
    Mean m;
    int n = 0;
    for (int y = a.y0; y < a.y1; y += 2)
        for (int x = a.x0; x < a.x1; x += 2) {
            const auto p = img.pixel(x, y);
            m.r += p.r;
            m.g += p.g;
            m.b += p.b;
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

// Spread of brightness: detail that fog takes away.
double contrast(const engine::Image& img, Region a) {
    const double avg = mean(img, a).luma();
    double v = 0;
    int n = 0;
    for (int y = a.y0; y < a.y1; y += 2)
        for (int x = a.x0; x < a.x1; x += 2) {
            const auto p = img.pixel(x, y);
            const double l = 0.3 * p.r + 0.59 * p.g + 0.11 * p.b - avg;
            v += l * l;
            ++n;
        }
    return std::sqrt(v / n);
}

int brightPixels(const engine::Image& img, Region a, int threshold) {
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) {
            const auto p = img.pixel(x, y);
            if (p.r > threshold && p.g > threshold && p.b > threshold) ++n;
        }
    return n;
}

// Clear of the HUD that stays up: fuel gauge and radio on the left, the buttons on the right.
const Region kSky{420, 2, 1090, 26};         // above the top bar (the chase and orbit look down on the rig)
const Region kStars{300, 0, 1280, 27};
const Region kHorizon{420, 90, 1000, 125};   // the far city and trees
const Region kScene{400, 84, 1090, 630};     // everything but the HUD's edges
const Region kRoad{380, 560, 540, 630};      // the road beside the trailer
const Region kMirror{270, 270, 355, 450};    // the left mirror's glass, seen from the driver's seat
const Region kMirrorTop{268, 266, 300, 300};  // its upper part: the sky behind

}  // namespace

// One drive sets each time of day and weather on the time-and-weather screen and takes a picture.
TEST(SkyWeatherScreenshot, TimeOfDayAndWeatherShowOnTheRoad) {
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    ScriptedGameRun game("sky");
    ASSERT_TRUE(game.displayRunning());
    ASSERT_TRUE(game.play("sky-weather.script", "--scene GameScene --frames 2000 --clock '2026-06-21 07:30'"));
    const engine::Image noon = game.shot("noon.png"), rain = game.shot("rain.png"), fog = game.shot("fog.png"),
                        dusk = game.shot("dusk.png"), night = game.shot("night.png"), mirror = game.shot("mirror.png");

    const Mean noonSky = mean(noon, kSky);
    EXPECT_GT(noonSky.b, noonSky.r + 40) << "a blue noon sky";
    EXPECT_GT(noonSky.luma(), 120);
    const Mean duskSky = mean(dusk, kHorizon);
    EXPECT_GT(duskSky.r, duskSky.b + 30) << "a warm sky at dusk";
    EXPECT_LT(mean(dusk, kRoad).luma(), mean(noon, kRoad).luma()) << "low sun, darker road";
    EXPECT_LT(mean(night, kScene).luma(), 0.25 * mean(noon, kScene).luma()) << "night is dark";
    EXPECT_GT(brightPixels(night, kStars, 90), 10) << "stars";
    EXPECT_EQ(brightPixels(noon, kStars, 250), 0) << "no stars by day";
    EXPECT_LT(mean(rain, kRoad).luma(), 0.8 * mean(noon, kRoad).luma()) << "the wet road is darker";
    EXPECT_LT(contrast(fog, kHorizon), 0.5 * contrast(noon, kHorizon)) << "fog fades the far city";
    // The glass shows the road and sky behind, not its black backing.
    EXPECT_GT(mean(mirror, kMirror).luma(), 40) << "the mirror shows what is behind";
    const Mean behind = mean(mirror, kMirrorTop);
    EXPECT_GT(behind.b, behind.r + 20) << "sky above, the right way up";

    const std::string line = game.summary();
    EXPECT_NE(line.find("\"sky_hour\":12.5"), std::string::npos) << line;
    EXPECT_NE(line.find("\"is_night\":false"), std::string::npos) << line;
}
