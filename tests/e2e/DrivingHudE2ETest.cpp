#include <string>

#include "game/WholeGame.h"
#include "controls/VehicleStandardInput.h"
#include "gameplay/ParkingEditor.h"
#include "gameplay/parking/ParkingManager.h"
#include "platform/render/LineDrawer.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/ToggleHandBrake.h"

using namespace engine;

namespace {

constexpr const char* kHud = "/HUDS/Huds/GameHUD";

std::string hud(const char* path) { return std::string(kHud) + "/" + path; }

// Puts the truck, held still, at a point and lets the world settle around it.
void placeTruck(WholeGame& g, vec3 at, quat facing = quat(1, 0, 0, 0)) {
    GameObject* truck = g.menu()->currentTruck.get();
    truck->getComponent<Rigidbody>()->setKinematic(true);
    truck->getComponent<VehicleController>()->resetVehicle(at, facing);
    g.seconds(1.0f);
}

}  // namespace

// One drive of a short rigid-truck mission, through the HUD buttons a player presses: the route
// line, two truck resets, the handbrake, and park now pressed on two entries into the lot.
TEST(DrivingHudE2E, RouteResetLabelHandbrakeAndParkNowCreditedOnce) {
    WholeGame g("hud");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.playDefaultMission("mechurban"));
    g.seconds(1.0f);
    GameController* c = g.controller();
    World& w = g.engine().world();

    // ROUTE hides the line drawn on the road and shows it again.
    auto* line = w.findObjectOfType<LineDrawer>(true);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->gameObject().activeInHierarchy() && line->enabled()) << "the route is drawn while driving";
    const struct { bool drawn; } routeSteps[] = {{false}, {true}, {false}, {true}};
    for (const auto& step : routeSteps) {
        ASSERT_TRUE(g.press(hud("ButtonsGPS/ToggleRoute")));
        g.game->stepFrame();
        EXPECT_EQ(line->gameObject().activeInHierarchy() && line->enabled(), step.drawn);
    }

    // The first reset blinks the label five half-second flips (shown 1.5 s in all); a later one
    // shows it until the next flip.
    Transform* labelAt = w.find(kHud)->transform().find("TruckReload");
    ASSERT_NE(labelAt, nullptr);
    GameObject* label = &labelAt->gameObject();
    const struct { float shownSeconds; } resets[] = {{1.5f}, {0.5f}};
    for (std::size_t i = 0; i < std::size(resets); ++i) {
        ASSERT_TRUE(g.press(hud("ButtonReset")));
        int shownFrames = 0;
        for (int f = 0; f < 160; ++f) {
            g.game->stepFrame();
            if (label->activeSelf()) ++shownFrames;
        }
        EXPECT_NEAR(shownFrames / 60.0f, resets[i].shownSeconds, 0.05f) << "reset " << i + 1;
        EXPECT_FALSE(label->activeSelf()) << "reset " << i + 1;
    }

    // Into the destination's lot with the handbrake applied from the HUD; park now.
    ParkingEditor* spot = g.destinationSpot();
    ASSERT_NE(spot, nullptr);
    const Transform* lot = g.destinationLot();
    ASSERT_NE(lot, nullptr);
    GameObject* truck = g.menu()->currentTruck.get();
    auto* reader = truck->getComponent<VehicleStandardInput>();
    ASSERT_TRUE(g.press(hud("HandBrake")));
    g.game->stepFrame();
    ASSERT_FLOAT_EQ(reader->handbrakeInput, 1.0f) << "the HUD toggle applies the handbrake";
    // The world shifts under the truck: the lot's place is read again after each move.
    auto inLot = [lot] { return lot->position() + vec3(0, 0.5f, 0); };
    const std::string parkNow = "/HUDS/Huds/MenuAutoParking/Window/ButtonParkNow";
    const float km = GameController::currentDistanceMission;
    ASSERT_GT(km, 0.0f);
    for (int entry = 1; entry <= 2; ++entry) {
        placeTruck(g, inLot() + vec3(0, 0, 150));
        placeTruck(g, inLot());
        ASSERT_TRUE(c->menuAutoParking.get()->activeSelf()) << "entry " << entry << " offers park now";
        ASSERT_TRUE(g.press(parkNow));
        g.seconds(1.5f);
        EXPECT_TRUE(g.endPanelShown());
        EXPECT_EQ(g.engine().prefs().getInt("mechurban_MISSIONS_OPEN"), 1) << "entry " << entry;
        EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("TOTAL_KM"), km) << "entry " << entry;
        EXPECT_FLOAT_EQ(reader->handbrakeInput, 1.0f) << "the parked truck stays braked, entry " << entry;
        EXPECT_FLOAT_EQ(truck->getComponent<VehicleController>()->inputs().handbrake, 1.0f);
        EXPECT_TRUE(ToggleHandBrake::isOnHandBrake);
    }

    // Parked precisely after all: still credited once.
    Transform* box = spot->parkingPoint.get()->transform().child(0);
    placeTruck(g, box->position() + vec3(0, 0.3f, 0), box->rotation());
    g.seconds(1.0f);
    ASSERT_TRUE(ParkingManager::truckPositioned && ParkingManager::trailerPositioned) << "inside the box";
    EXPECT_EQ(g.engine().prefs().getInt("mechurban_MISSIONS_OPEN"), 1);
    EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("TOTAL_KM"), km);
}
