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
    ASSERT_TRUE(g.playDefaultMission("montsubishitow"));
    g.seconds(1.0f);
    ASSERT_TRUE(g.jumpAlongRoute(400.0f));
    autopilot::enableAutopilot(g.engine());
    for (int s = 0; s < 50; ++s) {
        g.seconds(1.0f);
        GameObject* truck = g.menu()->currentTruck.get();
        auto* v = truck->getComponent<VehicleController>();
        auto* ap = truck->getComponent<autopilot::Autopilot>();
        const vec3 p = truck->transform().position();
        auto* box = ap ? ap->parkingBox.get() : nullptr; vec3 bp = box ? box->transform().position() : vec3(0); std::printf("box %.1f %.1f %.1f ", bp.x, bp.y, bp.z);
        if (box) { Transform* vol = box->transform().child(0); vec3 ls = vol->lossyScale(); vec3 f = box->transform().forward(); std::printf("vol %.1f %.1f %.1f fwd %.2f %.2f n=%zu ", ls.x, ls.y, ls.z, f.x, f.z, box->transform().childCount());
          Transform* fs = truck->transform().find("ParkingSensorFront"); Transform* bs = truck->transform().find("ParkingSensorBack"); std::printf("fs %.1f bs %.1f ", fs->position().x, bs ? bs->position().x : 0.f); } std::printf("t=%d pos %.1f %.1f %.1f v=%.2f in s%.2f t%.2f b%.2f h%.2f ap=%d course=%zu target=%.1f rem=%.1f kin=%d F%d B%d end%d\n", s, p.x, p.y, p.z,
                    v->speed(), v->steerInput, v->throttleInput, v->brakeInput, v->handbrakeInput, ap != nullptr,
                    ap ? ap->course().size() : 0, ap ? ap->follower().targetSpeed() : 0.f, ap ? ap->follower().remaining() : 0.f,
                    truck->getComponent<Rigidbody>()->isKinematic(), ParkingManager::truckPositioned, ParkingManager::trailerPositioned, g.endPanelShown());
    }
}
