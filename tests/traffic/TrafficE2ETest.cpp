#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "shared/RunSummary.h"
#include "game/WholeGame.h"
#include "navigation/PathFinder.h"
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
    int seenInCity = 0;      // car sightings on city streets: placed, on screen, within 150 m
    int seenOnMotorway = 0;  // the same on motorways
    int offRoad = 0;         // placed, driven cars with no "Road" collider under them
    int maxActive = 0;
    float seconds = 0.0f;  // game time watched

    void look(engine::Engine& e) {
        auto* traffic = e.world().findObjectOfType<TrafficSystem>();
        SceneCamera* cam = SceneCamera::main();
        PhysicsSystem* physics = PhysicsSystem::current();
        const auto& path = navigation::PathFinder::path;
        if (!traffic || !cam || !physics) return;
        int active = 0;
        for (const auto& ref : traffic->activeCars) {
            TrafficSystemCar* car = ref.get();
            if (!car || !car->inicializado) continue;
            ++active;
            const vec3 p = car->transform().position();
            const vec3 v = cam->worldToViewportPoint(p);
            if (v.z > 0.0f && v.z < 150.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f &&
                car->targetWaypoint >= 0 && car->targetWaypoint < static_cast<int>(path.size())) {
                const float limit = path[static_cast<std::size_t>(car->targetWaypoint)].speed;
                if (limit >= 110.0f) ++seenOnMotorway;
                if (limit <= 50.0f) ++seenInCity;
            }
            if (!car->alive || !car->grounded) continue;
            const auto hit = physics->raycast(p + car->transform().up() * 1.0f, -car->transform().up(), 3.0f, 1u << shared::layers::Road);
            if (!hit || !hit->collider || !hit->collider->compareTag("Road")) ++offRoad;
        }
        maxActive = std::max(maxActive, active);
    }
};

// Steps until the end panel shows, watching; false after `seconds` of game time.
bool driveWatchingUntilEndPanel(WholeGame& g, TrafficWatch& watch, float seconds) {
    const long frames = static_cast<long>(seconds * 60.0f);
    for (long i = 0; i < frames; ++i) {
        g.game->stepFrame();
        if (i % 30 != 0) continue;
        watch.seconds = static_cast<float>(i) / 60.0f;
        watch.look(g.engine());
        if (g.endPanelShown()) return true;
    }
    return false;
}

// The autopilot at the top quality (10 cars) on PRAGUE -> BERLIN, in three stretches (the suite runs
// under the sanitizers): out of PRAGUE's streets past its lights, a stretch of the motorway north,
// and BERLIN's last streets into the bay. Cars are placed and seen in the cities and on the
// motorway, none leaves the road, none runs a red light or sinks into another, and the mission
// completes.
TEST(TrafficE2E, AutopilotDrivesThroughCityAndMotorwayTraffic) {
    WholeGame g("traffic");
    ASSERT_TRUE(g.start(5));
    traffic::resetStats();
    ASSERT_TRUE(g.playDefaultMission("montsubishitow", "PRAGUE"));
    autopilot::enableAutopilot(g.engine());
    TrafficWatch watch;
    EXPECT_FALSE(driveWatchingUntilEndPanel(g, watch, 45.0f));
    ASSERT_TRUE(g.jumpAlongRoute(3000.0f));
    EXPECT_FALSE(driveWatchingUntilEndPanel(g, watch, 40.0f));
    ASSERT_TRUE(g.jumpAlongRoute(300.0f));
    EXPECT_TRUE(driveWatchingUntilEndPanel(g, watch, 150.0f)) << "the mission completes";

    const nlohmann::json summary = shared::RunSummary::collect(g.engine(), 0);
    EXPECT_GT(watch.seenInCity, 0) << "cars seen from the cab in a city";
    EXPECT_GT(watch.seenOnMotorway, 0) << "cars seen from the cab on the motorway";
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

// Ten minutes of the autopilot at the top quality without a jump: PRAGUE -> BERLIN the whole way
// (about six and a half minutes), then from the garage on towards NUREMBERG through BERLIN's
// streets onto the motorway for the rest. The suite's longest test (a few minutes under the
// sanitizers): ctest starts it first.
TEST(TrafficE2E, TenMinutesOfAutopilotThroughTraffic) {
    WholeGame g("traffic-long");
    ASSERT_TRUE(g.start(5));
    traffic::resetStats();
    ASSERT_TRUE(g.playDefaultMission("montsubishitow", "PRAGUE"));
    autopilot::enableAutopilot(g.engine());
    TrafficWatch watch;
    ASSERT_TRUE(driveWatchingUntilEndPanel(g, watch, 480.0f)) << "PRAGUE -> BERLIN completes";
    EXPECT_TRUE(shared::RunSummary::collect(g.engine(), 0).value("completed", false));
    const float firstDrive = watch.seconds;

    ASSERT_TRUE(g.press("/HUDS/Huds/MenuEndMission/ButtonGarage"));
    ASSERT_TRUE(g.playDefaultMission("montsubishitow", "BERLIN"));
    autopilot::enableAutopilot(g.engine());
    TrafficWatch second;
    EXPECT_FALSE(driveWatchingUntilEndPanel(g, second, 600.0f - firstDrive));

    const nlohmann::json summary = shared::RunSummary::collect(g.engine(), 0);
    EXPECT_GT(watch.seenInCity + second.seenInCity, 0) << "cars seen from the cab in a city";
    EXPECT_GT(watch.seenOnMotorway + second.seenOnMotorway, 0) << "cars seen from the cab on the motorway";
    EXPECT_EQ(std::max(watch.maxActive, second.maxActive), 10);
    EXPECT_GE(summary.value("traffic_spawned", 0), 10);
    EXPECT_EQ(watch.offRoad + second.offRoad, 0);
    EXPECT_EQ(summary.value("traffic_red_passed", -1), 0);
    EXPECT_EQ(summary.value("traffic_overlaps", -1), 0);
}

}  // namespace
