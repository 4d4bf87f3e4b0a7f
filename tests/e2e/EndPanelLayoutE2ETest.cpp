#include <string>

#include "game/WholeGame.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

const UIDumpEntry* entry(const std::vector<UIDumpEntry>& list, const std::string& path) {
    for (const UIDumpEntry& e : list)
        if (e.path == path) return &e;
    return nullptr;
}

bool inside(const vec4& a, const vec4& b) {
    return a.x >= b.x - 1.0f && a.y >= b.y - 1.0f && a.z <= b.z + 1.0f && a.w <= b.w + 1.0f;
}

}  // namespace

// The handbrake button's face follows the brake both ways; the player then drives into the
// destination's lot and presses PARK NOW, and the end panel holds its words and this drive's figures.
TEST(EndPanelLayoutE2E, HandbrakeFaceFollowsTheBrakeAndTheEndPanelHoldsItsTexts) {
    WholeGame g("endpanel");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.playDefaultMission("mechurban"));  // its mission 0: BERLIN -> PRAGUE, 6 km
    g.seconds(0.5f);
    const vec2 screen = UISystem::current()->screenSize();
    const std::string brake = "/HUDS/Huds/GameHUD/HandBrake";
    const struct { bool applied; } presses[] = {{true}, {false}};
    for (const auto& step : presses) {
        ASSERT_TRUE(g.press(brake));
        g.seconds(0.2f);
        const auto list = dumpVisibleUI(screen);
        EXPECT_EQ(entry(list, brake + "/Applied") != nullptr, step.applied);
        EXPECT_EQ(entry(list, brake + "/Released") != nullptr, !step.applied);
    }

    ASSERT_TRUE(g.holdInDestinationLot());
    g.seconds(1.0f);
    ASSERT_TRUE(g.controller()->menuAutoParking.get()->activeSelf()) << "entering the lot offers park now";
    ASSERT_TRUE(g.press("/HUDS/Huds/MenuAutoParking/Window/ButtonParkNow"));
    g.seconds(2.5f);
    ASSERT_TRUE(g.endPanelShown());

    const auto list = dumpVisibleUI(screen);
    const std::string panelPath = "/HUDS/Huds/MenuEndMission";
    const UIDumpEntry* panel = entry(list, panelPath);
    ASSERT_NE(panel, nullptr);
    int texts = 0;
    for (const UIDumpEntry& e : list) {
        if (!startsWith(e.path, panelPath + "/") || !e.hasText || e.text.empty()) continue;
        ++texts;
        EXPECT_TRUE(inside(e.rect, panel->rect)) << e.path << " '" << e.text << "' leaves the panel";
    }
    for (const char* word : {"/ImageMission", "/ImageComplete", "/Distance", "/DrivingTime", "/TotalKm"}) {
        const UIDumpEntry* e = entry(list, panelPath + word);
        ASSERT_NE(e, nullptr) << word;
        EXPECT_FALSE(e->text.empty()) << word;
    }
    // The mission's 6 km, the three seconds at the wheel (0.5 + 0.4 + 1.0 + the parking), and the
    // total with this drive in it.
    EXPECT_EQ(entry(list, panelPath + "/Distance")->text, "DISTANCE 6 KM");
    EXPECT_EQ(entry(list, panelPath + "/DrivingTime")->text, "TIME 0:03");
    EXPECT_EQ(entry(list, panelPath + "/TotalKm")->text, "TOTAL 6 KM");
    EXPECT_GE(texts, 6);
}
