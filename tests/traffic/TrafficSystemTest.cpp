#include <algorithm>
#include <cmath>
#include <set>

#include "TrafficFixture.h"

using namespace engine;

namespace {

// One pass (1 s) with three cars and a single spawnable waypoint 40 m behind the truck: the
// first probe places a car there, the next ones find it in the sphere and are refused.
TEST(TrafficSpawn, ProbeRefusesTakenRoadlessAndBridgedSpots) {
    struct Case {
        const char* name;
        int placed;
        void (*arrange)(TrafficScene&);
    };
    const Case cases[] = {
        {"free spot", 1, [](TrafficScene&) {}},
        {"a vehicle inside the sphere", 0, [](TrafficScene& s) { s.vehicleBox("Parked", {1.75f, 0.0f, 60.0f}); }},
        {"no road under it", 0, [](TrafficScene& s) { s.road->getComponent<BoxCollider>()->setEnabled(false); }},
        {"a road over it touches the dummy", 0,
         [](TrafficScene& s) {
             GameObject* bridge = s.engine.world().createObject("Bridge");
             bridge->setTag("Road");
             bridge->transform().setPosition({0.0f, 5.0f, 60.0f});
             bridge->addComponent<BoxCollider>()->size = {16.0f, 0.5f, 12.0f};
         }},
        {"a crossing entry", 0, [](TrafficScene&) { navigation::PathFinder::path[3].crossing = true; }},
        {"an entry held at red", 0, [](TrafficScene&) { navigation::PathFinder::path[3].redLight = true; }},
    };
    for (const Case& c : cases) {
        TrafficScene s;
        s.onlySpawnAt(3);
        s.routeFrom(5);
        c.arrange(s);
        s.drive();
        s.engine.stepSeconds(0.5f);
        const auto cars = s.placed();
        EXPECT_EQ(static_cast<int>(cars.size()), c.placed) << c.name;
        EXPECT_EQ(traffic::stats().spawned, c.placed) << c.name;
        for (TrafficSystemCar* car : cars) {
            const vec3 p = car->transform().position();
            EXPECT_NEAR(std::abs(p.x), 1.75f, 0.3f) << c.name << ": on a lane of the two";
            EXPECT_GT(p.z, 58.0f) << c.name;
            EXPECT_EQ(car->gameObject().name().rfind("Vehicle", 0), 0u) << c.name;
        }
    }
}

// A car standing on the only spawn spot keeps it even when the probe's sphere cannot see its
// body: the next passes are refused.
TEST(TrafficSpawn, ACarOnTheSpotKeepsItFromTheProbesBlindSide) {
    TrafficScene::Options o;
    o.speed = 0.0f;  // the first car stays where it was placed, 20 m behind the truck
    o.truckZ = 80.0f;
    o.pool = 2;
    TrafficScene s(o);
    s.onlySpawnAt(3);
    s.routeFrom(5);
    s.drive();
    s.engine.stepSeconds(0.5f);
    const auto first = s.placed();
    ASSERT_EQ(first.size(), 1u);
    first.front()->transform().find("Colliders/Body")->gameObject().getComponent<BoxCollider>()->setEnabled(false);
    s.engine.stepSeconds(2.5f);
    EXPECT_EQ(s.placed().size(), 1u);
    EXPECT_EQ(traffic::stats().spawned, 1);
    EXPECT_EQ(traffic::stats().overlaps, 0);
}

TEST(TrafficSpawn, CandidateWindowAndItsExpansions) {
    struct Case {
        const char* name;
        int route;
        int linkFrom, linkTo;  // an extra long `next` link, -1 for none
        std::set<int> expected;
    };
    auto range = [](int a, int b) {
        std::set<int> s;
        for (int i = a; i <= b; ++i) s.insert(i);
        return s;
    };
    std::set<int> withJump = range(0, 70);
    for (int i = 100; i <= 199; ++i) withJump.insert(i);
    const Case cases[] = {
        {"route point 20: the window starts at -30", 20, -1, -1, range(0, 70)},
        {"a link out of the window to an entry behind the camera", 20, 30, 150, withJump},
        {"a link inside the window adds nothing more", 20, 30, 60, range(0, 70)},
    };
    for (const Case& c : cases) {
        // 200 entries, all within 90 m behind the truck and the camera.
        TrafficScene::Options o;
        o.waypoints = 200;
        o.spacing = 0.4f;
        o.truckZ = 90.0f;
        TrafficScene s(o);
        if (c.linkFrom >= 0) navigation::PathFinder::path[c.linkFrom].next = c.linkTo;
        s.routeFrom(c.route);
        s.traffic->vehicle = s.truck;
        s.traffic->SearchCandidates();
        const std::set<int> got(s.traffic->nearWaypoints.begin(), s.traffic->nearWaypoints.end());
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(got.size(), s.traffic->nearWaypoints.size()) << c.name << ": each candidate once";
        // The marks are cleared with the list on the next pass.
        s.routeFrom(190);
        navigation::PathFinder::path[c.linkFrom >= 0 ? c.linkFrom : 0].next = 1;
        s.traffic->SearchCandidates();
        for (const auto& wp : navigation::PathFinder::path)
            EXPECT_EQ(wp.inSpawnerList, std::count(s.traffic->nearWaypoints.begin(), s.traffic->nearWaypoints.end(), wp.index) == 1)
                << c.name << ": mark of " << wp.index;
    }
}

TEST(TrafficRecycling, FarOrUnseenCarsGoBackToThePool) {
    struct Case {
        const char* name;
        float z;         // car position along the road; the truck stands at 100, the camera at 92
        float pitch;     // camera pitch, degrees down
        bool due;
    };
    const Case cases[] = {
        {"45 m behind, camera level", 55.0f, 0.0f, true},
        {"45 m behind, camera pitched to 40", 55.0f, 40.0f, false},
        {"30 m behind", 70.0f, 0.0f, false},
        {"310 m ahead on screen", 410.0f, 0.0f, true},
        {"200 m ahead on screen", 300.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        TrafficScene s;
        s.drive();
        s.camera->transform().setEulerAngles({c.pitch, 0.0f, 0.0f});
        TrafficSystemCar* car = s.traffic->vehicleList.front().get();
        car->transform().setPosition({1.75f, 0.0f, c.z});
        EXPECT_EQ(s.traffic->DueForRecycling(*car), c.due) << c.name;
    }
}

TEST(TrafficDensity, ByQualityUnlessHeavyTrafficIsOn) {
    struct Case {
        int quality, heavy, expected;
    };
    const Case cases[] = {{0, 0, 3}, {4, 0, 3}, {5, 0, 10}, {3, 20, 20}, {5, 40, 40}, {0, 40, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(TrafficSystem::densityFor(c.quality, c.heavy), c.expected) << "quality " << c.quality << ", heavy " << c.heavy;
}

// Lowering the density does not pull near cars off the road: they go only as they become due.
TEST(TrafficDensity, SurplusCarsLeaveOnlyWhenDue) {
    TrafficScene::Options o;
    o.pool = 5;
    o.quality = 5;
    TrafficScene s(o);
    s.onlySpawnAt(3);
    s.routeFrom(5);
    s.drive();
    // Five cars placed ahead on screen and near, as if the density had been 5.
    s.engine.stepSeconds(0.1f);
    s.traffic->densidade = 5;
    s.traffic->AtivarCarros();
    ASSERT_EQ(s.traffic->activeCars.size(), 5u);
    s.engine.quality().setLevel(3, false);
    // None of them is due (they wait in the pool at 3000 m: make them near and seen).
    auto put = [&](int i, float z) {
        TrafficSystemCar* car = s.traffic->activeCars[static_cast<std::size_t>(i)].get();
        car->transform().setPosition({1.75f, 0.0f, z});
        if (Rigidbody* rb = car->rb.get()) rb->setPositionAndRotation({1.75f, 0.0f, z}, rb->rotation());
    };
    for (int i = 0; i < 5; ++i) put(i, 150.0f + 8.0f * static_cast<float>(i));
    s.engine.stepSeconds(1.2f);
    EXPECT_EQ(s.traffic->activeCars.size(), 5u);
    // Move two far away: those two leave and are not replaced.
    put(0, 800.0f);
    put(1, 820.0f);
    s.engine.stepSeconds(1.2f);
    EXPECT_EQ(s.traffic->activeCars.size(), 3u);
}

// Pausing (the truck reset) empties the road; the restart fills it again.
TEST(TrafficPause, ResetPausesAndRestarts) {
    TrafficScene s;
    s.onlySpawnAt(3);
    s.routeFrom(5);
    s.drive();
    s.engine.stepSeconds(0.5f);
    ASSERT_EQ(s.placed().size(), 1u);
    s.traffic->PausarTrafficSystem();
    EXPECT_TRUE(s.traffic->activeCars.empty());
    EXPECT_TRUE(s.placed().empty());
    s.engine.stepSeconds(1.5f);
    EXPECT_TRUE(s.placed().empty());
    s.traffic->ReiniciarTrafficSystem();
    s.engine.stepSeconds(0.5f);
    EXPECT_EQ(s.placed().size(), 1u);
}

}  // namespace

// The lookup the autopilot uses finds what a search of the scene would: the first active system.
TEST(TrafficLookup, FindsTheActiveSystemAsTheSceneSearchDoes) {
    struct Case {
        const char* name;
        int expected;  // index into the systems made, -1 none
        std::vector<bool> active;
        bool destroyFirst;
    };
    const Case cases[] = {
        {"none", -1, {}, false},
        {"one active", 0, {true}, false},
        {"one inactive", -1, {false}, false},
        {"one marked for destruction", -1, {true}, true},
        {"an inactive one before an active one", 1, {false, true}, false},
        {"two active", 0, {true, true}, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.world().createScene("Test", 0);
        std::vector<TrafficSystem*> made;
        for (bool on : c.active) {
            GameObject* o = engine.world().createObject("Traffic");
            made.push_back(o->addComponent<TrafficSystem>());
            o->setActive(on);
        }
        if (c.destroyFirst) made.front()->gameObject().destroy();
        TrafficSystem* expected = c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(TrafficSystem::findActive(engine.world()), expected) << c.name;
        EXPECT_EQ(TrafficSystem::findActive(engine.world()), engine.world().findObjectOfType<TrafficSystem>())
            << c.name;
    }
}
