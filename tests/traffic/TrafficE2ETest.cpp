#include <string>

#include <gtest/gtest.h>

#include "shared/RunSummary.h"
#include "game/WholeGame.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/SceneCamera.h"
#include "platform/ui/Text.h"
#include "traffic/TrafficStats.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficSystemCar.h"

using namespace engine;

namespace {

// What a watcher of the drive counts every half second.
struct TrafficWatch {
    int seen = 0;     // car sightings: placed, on screen, within 150 m
    int offRoad = 0;  // placed, driven cars with no "Road" collider under them
    int maxActive = 0;

    void look(engine::Engine& e) {
        auto* traffic = e.world().findObjectOfType<TrafficSystem>();
        SceneCamera* cam = SceneCamera::main();
        PhysicsSystem* physics = PhysicsSystem::current();
        if (!traffic || !cam || !physics) return;
        int active = 0;
        for (const auto& ref : traffic->activeCars) {
            TrafficSystemCar* car = ref.get();
            if (!car || !car->inicializado) continue;
            ++active;
            const vec3 p = car->transform().position();
            const vec3 v = cam->worldToViewportPoint(p);
            if (v.z > 0.0f && v.z < 150.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) ++seen;
            if (!car->alive || !car->grounded) continue;
            const auto hit = physics->raycast(p + car->transform().up() * 1.0f, -car->transform().up(), 3.0f, 1u << layers::Road);
            if (!hit || !hit->collider || !hit->collider->compareTag("Road")) ++offRoad;
        }
        maxActive = std::max(maxActive, active);
    }
};

bool driveWatching(WholeGame& g, TrafficWatch& watch, float seconds, bool untilEndPanel) {
    const long frames = static_cast<long>(seconds * 60.0f);
    for (long i = 0; i < frames; ++i) {
        g.game->stepFrame();
        if (i % 30 != 0) continue;
        watch.look(g.engine());
        if (untilEndPanel && g.endPanelShown()) return true;
    }
    return !untilEndPanel;
}

// The autopilot at the top quality (10 cars) on MUNICH -> SALZBURGH: a stretch of motorway,
// then the last 160 m into the city's bay (a short drive: the suite runs under the sanitizers). Cars are placed and seen, none leaves
// the road, none runs a red light or sinks into another, and the mission completes.
TEST(TrafficE2E, AutopilotDrivesThroughTrafficAndCompletes) {
    WholeGame g("traffic");
    ASSERT_TRUE(g.start(5));
    traffic::resetStats();
    ASSERT_TRUE(g.playDefaultMission("montsubishitow", "MUNICH"));
    autopilot::enableAutopilot(g.engine());
    TrafficWatch watch;
    ASSERT_TRUE(g.jumpAlongRoute(1900.0f));
    driveWatching(g, watch, 4.0f, false);
    ASSERT_TRUE(g.jumpAlongRoute(160.0f));
    EXPECT_TRUE(driveWatching(g, watch, 70.0f, true)) << "the mission completes";

    const nlohmann::json summary = shared::RunSummary::collect(g.engine(), 0);
    EXPECT_GT(watch.seen, 0) << "cars seen from the cab";
    EXPECT_EQ(watch.maxActive, 10);
    EXPECT_GE(summary.value("traffic_spawned", 0), 10);
    EXPECT_EQ(watch.offRoad, 0);
    EXPECT_EQ(summary.value("traffic_red_passed", -1), 0);
    EXPECT_EQ(summary.value("traffic_overlaps", -1), 0);
    EXPECT_TRUE(summary.value("completed", false));

    // The options panel's heavy-traffic row steps the stored setting 20, 40, off.
    g.controller()->ShowMenuOptions();
    const std::string row = "/HUDS/Huds/MenuOptions/Rows/HeavyTraffic/Button";
    for (int expected : {20, 40, 0}) {
        ASSERT_TRUE(g.press(row));
        EXPECT_EQ(g.engine().prefs().getInt(TrafficSystem::kHeavyTrafficKey, -1), expected);
        const std::string shown = g.engine().world().find(row + "/Text")->getComponent<engine::Text>()->text();
        EXPECT_EQ(shown, expected ? std::to_string(expected) + " CARS" : "OFF");
    }
}

}  // namespace
