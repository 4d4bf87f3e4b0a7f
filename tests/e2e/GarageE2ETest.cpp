#include <cmath>

#include "game/WholeGame.h"
#include "gameplay/GameController.h"
#include "gameplay/HUDMissionsDropdownButtons.h"
#include "gameplay/MissionText.h"
#include "gameplay/ParkingEditor.h"
#include "gameplay/VXGameManager.h"
#include "navigation/PathFinder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "world/VXScenarioConstructor.h"

using namespace engine;

namespace {

std::string nameOf(const Ref<GameObject>& o) { return o.get() ? o.get()->name() : std::string("<none>"); }

}  // namespace

// First start, truck and mission picks, a minute of the garage roll, and a restart.
TEST(GarageE2E, FirstStartPicksRollAndRestart) {
    WholeGame g("picks");
    ASSERT_TRUE(g.game->start());
    g.seconds(2.0f);
    MenuController* menu = g.menu();
    ASSERT_NE(menu, nullptr);
    // No saved state: the scene's default truck and its mission 0.
    EXPECT_EQ(menu->currentBundle, "peperbelt386");
    EXPECT_EQ(g.missions()->currentTruck, "peperbelt386");
    EXPECT_EQ(menu->currentMission, 0);
    EXPECT_EQ(nameOf(menu->currentTruck), "peperbelt386(Clone)");
    EXPECT_EQ(nameOf(menu->currentTrailer), "TrailerPEPERBELT386(Clone)");
    EXPECT_EQ(g.engine().prefs().getString("MENU_ITEM_BUTTON_LAST_SELECTED"), "peperbelt386");

    // Another truck: rebuilt with its own missions.
    ASSERT_TRUE(g.press(WholeGame::truckPath("voltovn")));
    g.seconds(2.0f);
    EXPECT_EQ(g.missions()->currentTruck, "voltovn");
    EXPECT_EQ(nameOf(menu->currentTruck), "voltovn(Clone)");
    EXPECT_EQ(nameOf(menu->currentTrailer), "TrailerVOLTOVN(Clone)");
    const std::string station3 = nameOf(g.missions()->buttons[3]);
    const auto text = Resources::loadText(gameplay::missions::missionResource("voltovn", 3));
    ASSERT_TRUE(text);
    const auto mission3 = gameplay::missions::readMission("voltovn/3", *text);
    ASSERT_TRUE(mission3);
    EXPECT_EQ(station3, mission3->startStation);

    // A mission of the same truck: the list stays, truck and trailer are rebuilt, distance credited.
    GameObject* truckBefore = menu->currentTruck.get();
    ASSERT_TRUE(g.press(WholeGame::missionPath(station3)));
    g.seconds(2.0f);
    EXPECT_EQ(menu->currentMission, 3);
    EXPECT_NE(menu->currentTruck.get(), truckBefore);
    EXPECT_EQ(nameOf(menu->currentTrailer), "TrailerVOLTOVN(Clone)");
    EXPECT_FLOAT_EQ(GameController::currentDistanceMission, static_cast<float>(mission3->totalDistance));
    EXPECT_TRUE(g.engine().world().find(WholeGame::missionPath(station3)) != nullptr);
    EXPECT_TRUE(g.engine().world().find("/HUDS/Huds/MenuDefault/Missions/Viewport/Content/Description" + station3));

    // The garage roll: a minute along +z at 16..20 m/s, on a road, with the tiles around it. The
    // menu screen plays no part in it and is hidden to keep the minute quick.
    GameObject* screens = g.engine().world().find("/HUDS");
    ASSERT_NE(screens, nullptr);
    screens->setActive(false);
    GameObject* truck = menu->currentTruck.get();
    ASSERT_NE(truck, nullptr);
    const vec3 from = truck->transform().position();
    auto* scenario = g.engine().world().findObjectOfType<VXScenarioConstructor>();
    ASSERT_NE(scenario, nullptr);
    int offRoad = 0;
    for (int s = 0; s < 60; ++s) {
        g.seconds(1.0f);
        const vec3 at = truck->transform().position();
        if (!g.roadBelow(at)) ++offRoad;
        const float vz = truck->getComponent<Rigidbody>()->velocity().z;
        EXPECT_GE(vz, 15.0f) << "second " << s;
        EXPECT_LE(vz, 21.0f) << "second " << s;
        EXPECT_GT(scenario->tilesInUse(), 0) << "second " << s;
    }
    const vec3 to = truck->transform().position();
    // Each garage shot squares the truck up on its selection point again, so it never leaves the
    // first few hundred metres; it must stay on the road and in line all the same.
    EXPECT_NEAR(to.x, from.x, 1.0f);
    EXPECT_GT(to.y, -1.0f);
    EXPECT_EQ(offRoad, 0);

    screens->setActive(true);
    // A restart selects the truck picked last.
    g.engine().scenes().loadScene("GameScene");
    g.seconds(2.0f);
    menu = g.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentBundle, "voltovn");
    EXPECT_EQ(nameOf(menu->currentTruck), "voltovn(Clone)");
    EXPECT_EQ(Log::errorCount(), 0u);
}

// Play from each of the eleven start stations, and every mission's stored length.
TEST(GarageE2E, PlayFromEveryStartStationAndMissionLengths) {
    WholeGame g("play");
    ASSERT_TRUE(g.game->start());
    g.seconds(2.0f);
    MenuController* menu = g.menu();
    ASSERT_NE(menu, nullptr);

    // Lengths first, while nothing drives: all 143 against the route finder.
    const char* const trucks[] = {"fastar4440",      "firerescue",    "keewoodt680", "keewoodw900",   "linefreightercc",
                                  "linefreighterxl", "longfastarcargo", "mechurban", "montsubishitow", "noscatpeperbelt",
                                  "peperbelt386",    "voltovn",       "longfastarrace"};
    int checked = 0;
    for (const char* truck : trucks) {
        for (int i = 0; i < gameplay::missions::kNumberOfMissions; ++i) {
            const auto text = Resources::loadText(gameplay::missions::missionResource(truck, i));
            ASSERT_TRUE(text) << truck << " " << i;
            const auto m = gameplay::missions::readMission(truck, *text);
            ASSERT_TRUE(m) << truck << " " << i;
            const float km = MenuController::CalculateMissionDistance(m->startStation, m->destination, truck);
            EXPECT_EQ(std::max(1, static_cast<int>(std::lround(km))), m->totalDistance)
                << truck << " " << i << ": " << m->startStation << " -> " << m->destination << " measures " << km;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 143);

    for (int i = 0; i < gameplay::missions::kNumberOfMissions; ++i) {
        SCOPED_TRACE("mission " + std::to_string(i));
        // Every drive ends with a reload of the game scene, so every start begins from a fresh garage.
        if (i > 0) {
            g.engine().scenes().loadScene("GameScene");
            // The remembered truck selects itself at the end of the first frame; the mission pick
            // straight after it restarts the garage sequence, and the last pick wins.
            g.seconds(0.1f);
            menu = g.menu();
            ASSERT_NE(menu, nullptr);
        }
        SetupMissionsByTruck* list = g.missions();
        const std::string station = nameOf(list->buttons[static_cast<std::size_t>(i)]);
        GameObject* button = list->buttons[static_cast<std::size_t>(i)].get();
        ASSERT_NE(button, nullptr);
        if (!button->getComponent<HUDMissionsDropdownButtons>()->isActive) {
            ASSERT_TRUE(g.press(WholeGame::missionPath(station)));
        }
        g.seconds(2.0f);
        ASSERT_EQ(menu->currentMission, i);
        ASSERT_TRUE(g.press(WholeGame::kPlay));
        // Fade to opaque (0.4 s), wait 1 s, place: the truck is kinematic on the spot until released.
        GameObject* truck = menu->currentTruck.get();
        ASSERT_NE(truck, nullptr);
        auto* rb = truck->getComponent<Rigidbody>();
        int frames = 0;
        while (!(GameController::inGame && rb->isKinematic()) && frames < 200) {
            g.game->stepFrame();
            ++frames;
        }
        ASSERT_LT(frames, 200) << "the mission did not start";
        ParkingEditor* spot = menu->parkingSpot(station);
        ASSERT_NE(spot, nullptr);
        GameObject* point = spot->parkingPoint.get();
        ASSERT_NE(point, nullptr);
        const vec3 placed = truck->transform().position();
        EXPECT_NEAR(glm::distance(placed, point->transform().position()), 0.0f, 0.05f);
        const float yaw = truck->transform().eulerAngles().y;
        const float wanted = point->transform().eulerAngles().y + 180.0f;
        EXPECT_NEAR(std::abs(math::deltaAngle(yaw, wanted)), 0.0f, 0.5f);
        EXPECT_TRUE(spot->objective == false);
        EXPECT_TRUE(menu->parkingSpot(list->description[static_cast<std::size_t>(i)])->objective);
        // Released a tenth of a second later, standing on its road.
        g.seconds(0.05f);
        EXPECT_TRUE(rb->isKinematic());
        g.seconds(0.1f);
        EXPECT_FALSE(rb->isKinematic());
        const vec3 released = truck->transform().position();
        EXPECT_TRUE(g.roadBelow(released, 1.5f)) << station << " at " << released.x << " " << released.y << " "
                                                 << released.z << " offset " << VXGameManager::offset.x << " "
                                                 << VXGameManager::offset.z;
        g.seconds(0.5f);
        const vec3 later = truck->transform().position();
        EXPECT_TRUE(g.roadBelow(later, 1.5f)) << station << " half a second later at " << later.x << " " << later.y
                                              << " " << later.z;
        if (GameObject* trailer = menu->currentTrailer.get()) {
            EXPECT_EQ(trailer->transform().parent(), nullptr);
            EXPECT_FALSE(trailer->getComponent<Rigidbody>()->isKinematic());
        }
        EXPECT_GT(menu->pathFinder.get()->guidance()._TotalDistance, 0.0f);
    }
    EXPECT_EQ(Log::errorCount(), 0u);
}
