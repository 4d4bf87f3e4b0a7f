#include <chrono>
#include <cmath>

#include "ParkingGame.h"
#include "gameplay/parking/ParkingManager.h"
#include "navigation/PathFinder.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

TEST(ParkingE2E, AutopilotCompletesARigidTruckMission) {
    ParkingGame g("rigid");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.playDefaultMission("montsubishitow"));
    EXPECT_FLOAT_EQ(GameController::currentDistanceMission, 4.0f) << "the default selection credits its distance";
    autopilot::enableAutopilot(g.engine());
    const auto t0 = std::chrono::steady_clock::now();
    const bool done = g.driveUntilEndPanel(600.0f);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    MenuController* m = g.menu();
    GameObject* truck = m->currentTruck.get();
    auto* finder = g.engine().world().findObjectOfType<navigation::PathFinder>();
    std::printf("drive: wall %.1f s, sim %.1f s, truck at %.1f %.1f %.1f, route left %zu, front %d back %d\n", wall,
                g.engine().time().time, truck->transform().position().x, truck->transform().position().y,
                truck->transform().position().z, finder->correctedPath.size(), ParkingManager::truckPositioned,
                ParkingManager::trailerPositioned);
    ASSERT_TRUE(done);
    EXPECT_EQ(g.engine().prefs().getInt("montsubishitow_MISSIONS_OPEN"), 1);
    EXPECT_FLOAT_EQ(g.engine().prefs().getFloat("TOTAL_KM"), 4.0f);
    EXPECT_TRUE(parking::completedThisRun());
}
