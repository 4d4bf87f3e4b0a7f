#include <cmath>
#include <string>

#include "game/WholeGame.h"
#include "gameplay/VXGameManager.h"
#include "gameplay/parking/ParkingManager.h"
#include "truck/DieselControl.h"
#include "navigation/PathFinder.h"
#include "platform/core/Transform.h"
#include "platform/net/services/LocalGamesService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXBuildConfig.h"
#include "toolkit/VXSocial.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace {

std::string pathOf(GameObject* o) {
    std::string p;
    for (Transform* t = &o->transform(); t; t = t->parent()) p = "/" + t->gameObject().name() + p;
    return p;
}

struct MobileTarget {
    VXPlatformTarget saved = VXBuildConfig::BUILD_PLATFORM;
    MobileTarget() { VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Android_GooglePlay; }
    ~MobileTarget() { VXBuildConfig::BUILD_PLATFORM = saved; }
};

}  // namespace

// A mission with a trailer on the mobile target, its last 500 m driven by the autopilot (a bend,
// a junction and the bay): it parks in the bay, the panel shows, the progress and the total are stored and reported, and both survive
// a restart.
TEST(ParkingE2E, AutopilotParksATrailerMissionAndTheProgressSurvivesARestart) {
    MobileTarget mobile;
    VXSocial::setGamesService(nullptr);
    WholeGame g("trailer");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.playDefaultMission("voltovn", "SALZBURGH"));  // voltovn 1: SALZBURGH -> MUNICH, 3 km
    ASSERT_NE(g.menu()->currentTrailer.get(), nullptr);
    EXPECT_FLOAT_EQ(GameController::currentDistanceMission, 3.0f);
    EXPECT_EQ(g.engine().prefs().getInt("voltovn_MISSIONS_OPEN"), 0);
    g.seconds(1.0f);
    ASSERT_TRUE(g.jumpAlongRoute(500.0f));
    autopilot::enableAutopilot(g.engine());
    ASSERT_TRUE(g.driveUntilEndPanel(200.0f)) << "front " << ParkingManager::truckPositioned << " back "
                                              << ParkingManager::trailerPositioned;
    EXPECT_TRUE(ParkingManager::truckPositioned && ParkingManager::trailerPositioned) << "parked, not offered";
    EXPECT_EQ(g.engine().prefs().getInt("voltovn_MISSIONS_OPEN"), 1);
    EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("TOTAL_KM"), 3.0f);
    EXPECT_TRUE(gameplay::parking::completedThisRun());
    // The local leaderboard got the total.
    LocalGamesService board(DeviceInfo::persistentDataPath());
    ASSERT_TRUE(board.best(VXBuildConfig::GPLAY_LEADERBOARD));
    EXPECT_EQ(board.best(VXBuildConfig::GPLAY_LEADERBOARD)->score, 3);
    EXPECT_EQ(g.engine().prefs().getString("LAST_SCORE_SENT"), "3");
    EXPECT_EQ(Log::errorCount(), 0u);

    g.stop();
    ASSERT_TRUE(g.start());
    g.seconds(3.0f);
    EXPECT_EQ(g.engine().prefs().getInt("voltovn_MISSIONS_OPEN"), 1);
    EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("TOTAL_KM"), 3.0f);
    EXPECT_EQ(g.menu()->currentBundle, "voltovn");
    EXPECT_EQ(g.menu()->currentMission, 1) << "the next mission is the default";
    EXPECT_FALSE(gameplay::parking::completedThisRun());
}

// A rigid truck, from 400 m before the destination: the autopilot drives the rest into the bay. Its
// tank holds a few seconds of throttle, so the autopilot burns it dry on the way, stops, presses
// REFUEL NOW and drives on, burning the new tank.
TEST(ParkingE2E, AutopilotParksARigidTruckAndRefuelsOnTheWay) {
    WholeGame g("rigid");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.playDefaultMission("montsubishitow"));  // its mission 0: NUREMBERG -> MUNICH, 4 km
    EXPECT_EQ(g.menu()->currentTrailer.get(), nullptr);
    EXPECT_FLOAT_EQ(GameController::currentDistanceMission, 4.0f) << "the default selection credits its distance";
    g.seconds(1.0f);
    ASSERT_TRUE(g.jumpAlongRoute(400.0f));
    auto* gauge = g.engine().world().findObjectOfType<DieselControl>(true);
    ASSERT_NE(gauge, nullptr);
    gauge->elapsedTime = gauge->fuelDuration * 0.99f;  // about four seconds of throttle left
    autopilot::enableAutopilot(g.engine());
    GameObject* refuelPanel = g.controller()->menuReFuel.get();
    ASSERT_NE(refuelPanel, nullptr);
    const float startFuel = gauge->fuel();
    float lowest = startFuel;
    bool panelShown = false, refilled = false, burntAgain = false;
    for (int i = 0; i < 120 * 60 && !g.endPanelShown(); ++i) {
        g.game->stepFrame();
        const float fuel = gauge->fuel();
        lowest = std::min(lowest, fuel);
        panelShown = panelShown || refuelPanel->activeSelf();
        if (refilled && fuel < 0.999f) burntAgain = true;
        if (lowest == 0.0f && fuel == 1.0f && !refuelPanel->activeSelf()) refilled = true;
    }
    EXPECT_GT(startFuel, 0.0f);
    EXPECT_EQ(lowest, 0.0f) << "the autopilot's throttle burnt the tank dry";
    EXPECT_TRUE(panelShown) << "the refuel panel opened";
    EXPECT_TRUE(refilled) << "REFUEL NOW was pressed and the tank filled";
    EXPECT_TRUE(burntAgain) << "the new tank burns as the drive goes on";
    ASSERT_TRUE(g.endPanelShown()) << "the drive went on to the bay";
    EXPECT_TRUE(ParkingManager::truckPositioned && ParkingManager::trailerPositioned);
    EXPECT_EQ(g.engine().prefs().getInt("montsubishitow_MISSIONS_OPEN"), 1);
    EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("TOTAL_KM"), 4.0f);
    // Desktop target: nothing reported.
    EXPECT_FALSE(g.engine().prefs().hasKey("LAST_SCORE_SENT"));
}

// Park now at a truck whose missions are all done: the panel shows and nothing is credited.
TEST(ParkingE2E, ParkNowAtCounterTenOnlyShowsThePanel) {
    WholeGame g("parknow");
    ASSERT_TRUE(g.start());
    g.engine().prefs().setInt("mechurban_MISSIONS_OPEN", 10);
    g.engine().prefs().setFloat("TOTAL_KM", 25.0f);
    ASSERT_TRUE(g.playDefaultMission("mechurban"));
    EXPECT_EQ(g.menu()->currentMission, 10);
    g.seconds(1.0f);
    ASSERT_TRUE(g.holdInDestinationLot());
    g.seconds(1.0f);
    GameController* c = g.controller();
    ASSERT_TRUE(c->menuAutoParking.get()->activeSelf()) << "entering the lot offers park now";
    Transform* parkNow = c->menuAutoParking.get()->transform().find("Window/ButtonParkNow");
    ASSERT_NE(parkNow, nullptr);
    EXPECT_TRUE(parkNow->gameObject().activeSelf());
    ASSERT_TRUE(g.press(pathOf(&parkNow->gameObject())));
    g.seconds(1.5f);
    EXPECT_TRUE(g.endPanelShown());
    EXPECT_FALSE(c->menuAutoParking.get()->activeSelf());
    EXPECT_EQ(g.engine().prefs().getInt("mechurban_MISSIONS_OPEN"), 10);
    EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("TOTAL_KM"), 25.0f);
    EXPECT_TRUE(gameplay::parking::completedThisRun());
}
