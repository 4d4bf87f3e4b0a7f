#include "ParkingGame.h"
#include "navigation/PathFinder.h"
#include "gameplay/parking/ParkingManager.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

TEST(ParkingDebug, DISABLED_Probe) {
    ParkingGame g("probe");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.playDefaultMission("voltovn", "SALZBURGH"));
    autopilot::enableAutopilot(g.engine());
    for (int s = 0; s < 75; ++s) {
        g.seconds(3.0f);
        GameObject* truck = g.menu()->currentTruck.get();
        auto* v = truck->getComponent<VehicleController>();
        auto* ap = truck->getComponent<autopilot::Autopilot>();
        const vec3 p = truck->transform().position();
        std::printf("t=%d pos %.1f %.1f %.1f v=%.2f in s%.2f t%.2f b%.2f h%.2f ap=%d course=%zu target=%.1f rem=%.1f kin=%d F%d B%d end%d\n", s, p.x, p.y, p.z,
                    v->speed(), v->steerInput, v->throttleInput, v->brakeInput, v->handbrakeInput, ap != nullptr,
                    ap ? ap->course().size() : 0, ap ? ap->follower().targetSpeed() : 0.f, ap ? ap->follower().remaining() : 0.f,
                    truck->getComponent<Rigidbody>()->isKinematic(), ParkingManager::truckPositioned, ParkingManager::trailerPositioned, g.endPanelShown());
    }
}
