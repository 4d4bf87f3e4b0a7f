#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "TrafficFixture.h"

using namespace engine;

namespace {

// A car spawned at waypoint `at` of the straight road, driving north.
TrafficSystemCar* spawn(TrafficScene& s, int at, float seconds = 0.5f) {
    s.onlySpawnAt(at);
    s.routeFrom(std::min(at + 2, static_cast<int>(navigation::PathFinder::path.size()) - 1));
    s.drive();
    s.engine.stepSeconds(seconds);
    const auto cars = s.placed();
    return cars.empty() ? nullptr : cars.front();
}

TEST(TrafficCarDriving, KeepsItsLaneAtTheLimit) {
    TrafficScene s;
    TrafficSystemCar* car = spawn(s, 3);
    ASSERT_NE(car, nullptr);
    s.engine.stepSeconds(6.0f);
    const vec3 p = car->transform().position();
    EXPECT_NEAR(std::abs(p.x), 1.75f, 0.3f);
    EXPECT_GT(p.z, 60.0f + 14.0f * 4.0f);
    EXPECT_NEAR(car->carSpeed, 50.0f, 3.0f);
    EXPECT_TRUE(car->alive);
}

// A junction 160 m up the road posted 90 km/h: its left link is a 20 km/h turn of 14 m radius onto
// a road west, its straight link goes on at 90. A car that draws the turn is down to the turn's
// limit when it enters it; one that goes straight on keeps its speed.
TEST(TrafficCarDriving, BrakesForTheTurnItTakes) {
    constexpr int junction = 11, turn = 31;  // z = 220; the turn starts at z = 226
    constexpr float radius = 14.0f;
    bool turned = false, straight = false;
    for (std::uint64_t seed = 1; seed <= 8 && !(turned && straight); ++seed) {
        TrafficScene::Options o;
        o.lanes = 1;
        o.speed = 90.0f;
        o.pool = 1;
        TrafficScene s(o);
        // Short road pieces: the wheels' rays lose a long box now and then.
        s.road->getComponent<BoxCollider>()->setEnabled(false);
        auto piece = [&](vec3 centre) {
            GameObject* r = s.engine.world().createObject("Road");
            r->setTag("Road");
            r->setLayer(shared::layers::Road);
            r->transform().setPosition(centre);
            r->addComponent<BoxCollider>()->size = {40.0f, 0.5f, 40.0f};
        };
        for (float z = 0.0f; z < 300.0f; z += 40.0f) piece({0.0f, -0.25f, z});
        for (float x = -40.0f; x > -120.0f; x -= 40.0f) piece({x, -0.25f, 240.0f});
        auto& path = navigation::PathFinder::path;
        navigation::WaypointListItem t = path[0];
        t.index = turn;
        t.position = {0.0f, 0.0f, 226.0f};
        t.speed = 20.0f;
        t.crossing = t.bezier = t.notSpawner = true;
        t.next = turn + 1;
        for (int k = 0; k <= 10; ++k) {
            const float a = glm::half_pi<float>() * static_cast<float>(k) / 10.0f;
            t.positionsBezier.push_back({-radius + radius * std::cos(a), 0.0f, 226.0f + radius * std::sin(a)});
        }
        path.push_back(t);
        for (int k = 0; k < 4; ++k) {
            navigation::WaypointListItem w = path[0];
            w.index = turn + 1 + k;
            w.position = {-radius - 20.0f * static_cast<float>(k), 0.0f, 226.0f + radius};
            w.speed = 50.0f;
            w.next = k < 3 ? w.index + 1 : -1;
            path.push_back(w);
        }
        path[junction].left = turn;
        s.engine.random().setSeed(seed);
        TrafficSystemCar* car = spawn(s, 3);
        ASSERT_NE(car, nullptr);
        EXPECT_GT(car->carSpeed, 85.0f) << "seed " << seed;
        for (int f = 0; f < 60 * 14 && car->inicializado; ++f) {
            s.engine.stepFrames(1);
            const vec3 p = car->transform().position();
            if (car->targetWaypoint == turn && p.z > 226.0f - 0.5f) {
                turned = true;
                EXPECT_LT(car->carSpeed, 20.0f * 1.1f) << "seed " << seed << ": entering the turn";
                EXPECT_GT(car->carSpeed, 20.0f * 0.7f) << "seed " << seed << ": not crawling into it";
                break;
            }
            if (car->targetWaypoint > junction + 1 && car->targetWaypoint < turn && p.z > 240.0f) {
                straight = true;
                EXPECT_GT(car->carSpeed, 85.0f) << "seed " << seed << ": past the junction, straight on";
                break;
            }
        }
    }
    EXPECT_TRUE(turned && straight) << "both links drawn over the seeds";
}

// Red on the waypoint ahead: the car stops 10 m short of its lane point and waits for green,
// even when braking carries it under 10 m; a red light that comes on when it is closer than
// 10 m is driven through.
TEST(TrafficCarDriving, StopsAtRedAndWaitsForGreen) {
    TrafficScene s;
    TrafficSystemCar* car = spawn(s, 3);
    ASSERT_NE(car, nullptr);
    const int guarded = 8;  // z = 160
    navigation::PathFinder::path[guarded].redLight = true;
    s.engine.stepSeconds(12.0f);
    const float z = car->transform().position().z;
    EXPECT_GT(z, 160.0f - 12.5f);
    EXPECT_LT(z, 160.0f - 5.0f);
    EXPECT_LT(car->carSpeed, 1.0f);
    EXPECT_TRUE(car->heldAtRed());
    navigation::PathFinder::path[guarded].redLight = false;
    s.engine.stepSeconds(5.0f);
    EXPECT_GT(car->transform().position().z, 165.0f);
    EXPECT_EQ(traffic::stats().redPassed, 0);

    // Turning red 6 m before the next guarded point: it drives on.
    const int next = car->targetWaypoint + 1;
    s.engine.stepSeconds(0.02f);
    while (car->transform().position().z < navigation::PathFinder::path[next].position.z - 6.0f) s.engine.stepFrames(1);
    navigation::PathFinder::path[next].redLight = true;
    s.engine.stepSeconds(2.0f);
    EXPECT_GT(car->transform().position().z, navigation::PathFinder::path[next].position.z);
    EXPECT_EQ(traffic::stats().redPassed, 0);
}

// Whom a car's front sensor makes it stop for.
TEST(TrafficCarSensors, FrontSensorRules) {
    struct Case {
        const char* name;
        float otherYaw;     // heading of the car in front, degrees (the owner faces north)
        float roadSpeed;    // the owner's target waypoint limit
        bool othersRecord;  // the other already stops for the owner
        int records;
        bool stops;
    };
    const Case cases[] = {
        {"same way", 0.0f, 50.0f, false, 1, true},
        {"head-on at 50 km/h", 180.0f, 50.0f, false, 0, false},
        {"head-on at 80 km/h", 180.0f, 80.0f, false, 1, true},
        {"crossing at 50 km/h", 120.0f, 50.0f, false, 0, false},
        {"the other already stops for it", 0.0f, 50.0f, true, 1, false},
    };
    for (const Case& c : cases) {
        TrafficScene s;
        TrafficSystemCar* a = spawn(s, 3);
        ASSERT_NE(a, nullptr) << c.name;
        TrafficSystemCar* b = nullptr;
        for (const auto& ref : s.traffic->vehicleList)
            if (ref.get() != a) b = ref.get();
        b->transform().setRotation(math::fromEuler({0.0f, c.otherYaw, 0.0f}));
        navigation::PathFinder::path[a->targetWaypoint].speed = c.roadSpeed;
        if (c.othersRecord) b->carCollisions.emplace_back(a->gameObject().name(), true);
        a->FrontSensorEnter(b->gameObject());
        EXPECT_EQ(static_cast<int>(a->carCollisions.size()), c.records) << c.name;
        EXPECT_EQ(a->stopCar, c.stops) << c.name;
    }
}

// A vehicle that is not a traffic car stops the car while it stays in front; the exit removal
// looks at every second record only, and a record it skips is dropped by the next second's
// bookkeeping once that vehicle has left.
TEST(TrafficCarSensors, ExitRemovalStepsByTwo) {
    TrafficScene s;
    TrafficSystemCar* a = spawn(s, 3);
    ASSERT_NE(a, nullptr);
    GameObject* truck = s.vehicleBox("PlayerTruck", {0.0f, -50.0f, 0.0f});
    GameObject* van = s.vehicleBox("Van", {20.0f, -50.0f, 0.0f});
    a->FrontSensorEnter(*truck);
    EXPECT_TRUE(a->stopCar);
    a->FrontSensorEnter(*van);
    ASSERT_EQ(a->carCollisions.size(), 2u);
    a->FrontSensorExit(*van);  // at position 1: skipped
    ASSERT_EQ(a->carCollisions.size(), 2u);
    a->FrontSensorExit(*truck);  // at position 0: removed
    ASSERT_EQ(a->carCollisions.size(), 1u);
    EXPECT_EQ(a->carCollisions.front().otherName, "Van");
    EXPECT_TRUE(a->stopCar);
    a->IncreaseChangeCounter();
    EXPECT_TRUE(a->carCollisions.empty());
    EXPECT_FALSE(a->stopCar);
}

// In the scene: a parked vehicle in the lane stops the car behind it, through the real sensor.
TEST(TrafficCarSensors, StopsBehindAVehicleInItsLane) {
    TrafficScene s;
    TrafficSystemCar* car = spawn(s, 3);
    ASSERT_NE(car, nullptr);
    const float x = car->transform().position().x;
    s.vehicleBox("Parked", {x, 0.0f, 140.0f});
    s.engine.stepSeconds(10.0f);
    const float front = car->transform().position().z;
    EXPECT_LT(front, 140.0f - 4.0f - 2.0f);
    EXPECT_GT(front, 140.0f - 4.0f - 12.0f);
    EXPECT_LT(car->carSpeed, 1.0f);
    EXPECT_EQ(traffic::stats().contacts, 0);
}

TEST(TrafficCarContacts, HardImpactsWreckTheCar) {
    struct Case {
        float relativeSpeed;
        bool alive;
    };
    for (const Case& c : {Case{10.0f, true}, Case{25.0f, false}}) {
        TrafficScene s;
        TrafficSystemCar* car = spawn(s, 3);
        ASSERT_NE(car, nullptr);
        GameObject* other = s.vehicleBox("Truck", {0.0f, -50.0f, 0.0f});
        Collision hit;
        hit.collider = other->transform().find("Colliders/Body")->gameObject().getComponent<Collider>();
        hit.relativeVelocity = {0.0f, 0.0f, c.relativeSpeed};
        car->onCollisionEnter(hit);
        EXPECT_TRUE(car->collided);
        EXPECT_EQ(car->alive, c.alive) << c.relativeSpeed;
        EXPECT_EQ(traffic::stats().contacts, 1);
        s.engine.stepSeconds(0.2f);
        EXPECT_FALSE(car->collided);
        EXPECT_TRUE(car->inicializado) << "stays on the road until recycled";
        // A wreck brakes to a stop where it is instead of rolling on; a driven car keeps its pace.
        s.engine.stepSeconds(3.0f);
        const vec3 v = car->transform().gameObject().getComponent<Rigidbody>()->velocity();
        const float groundSpeed = glm::length(vec3{v.x, 0.0f, v.z}) * 3.6f;
        if (c.alive) EXPECT_NEAR(groundSpeed, 50.0f, 5.0f);
        else EXPECT_LT(groundSpeed, 1.0f);
    }
}

// On a three-lane road a car that has driven 150 m far from its target point changes lanes,
// steering across; a vehicle beside it cancels the change. The truck follows the car.
TEST(TrafficCarLanes, ChangesLaneWhenTheSideIsFree) {
    for (bool blocked : {false, true}) {
        TrafficScene::Options o;
        o.lanes = 3;
        o.spacing = 100.0f;
        o.waypoints = 60;
        o.speed = 80.0f;
        o.truckZ = 390.0f;
        o.pool = 1;
        TrafficScene s(o);
        TrafficSystemCar* car = spawn(s, 3, 0.3f);
        ASSERT_NE(car, nullptr);
        const int lane = car->lane;
        // Vehicles in both neighbouring lanes, riding along.
        GameObject* left = blocked ? s.vehicleBox("Left", vec3(0.0f, -20.0f, 0.0f), {2.0f, 3.0f, 8.0f}) : nullptr;
        GameObject* right = blocked ? s.vehicleBox("Right", vec3(0.0f, -20.0f, 0.0f), {2.0f, 3.0f, 8.0f}) : nullptr;
        auto follow = [&](float seconds) {
            for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
                const float z = car->transform().position().z;
                s.truck->transform().setPosition({0.0f, 0.0f, z - 30.0f});
                s.camera->transform().setPosition({0.0f, 3.0f, z - 38.0f});
                const float x = car->transform().position().x;
                if (left) left->transform().setPosition({x - 3.5f, 0.0f, z});
                if (right) right->transform().setPosition({x + 3.5f, 0.0f, z});
                s.engine.stepFrames(1);
            }
        };
        int changes = 0;
        for (int attempt = 0; attempt < 6 && changes == 0; ++attempt) {
            // Far from its target point, or the change is not even considered.
            for (int wait = 0; wait < 20 && std::sqrt(car->distance) < 70.0f; ++wait) follow(0.5f);
            car->changeCounter = 151.0f;
            follow(0.5f);
            if (car->lane != lane || car->changingLane) ++changes;
        }
        ASSERT_TRUE(car->inicializado);
        if (blocked) {
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(car->lane, lane);
            continue;
        }
        ASSERT_EQ(changes, 1);
        const int target = car->lane;
        EXPECT_EQ(std::abs(target - lane), 1);
        follow(5.0f);
        EXPECT_FALSE(car->changingLane);
        EXPECT_NEAR(car->transform().position().x, 3.5f * static_cast<float>(target), 1.0f);
    }
}

// A world shift moves the cars with the scene: position in the stored frame, lane and speed kept.
TEST(TrafficWorldShift, CarsRideAlong) {
    TrafficScene s;
    TrafficSystemCar* car = spawn(s, 3);
    ASSERT_NE(car, nullptr);
    s.engine.stepSeconds(2.0f);
    const vec3 before = car->transform().position() + VXGameManager::offset;
    const float speed = car->carSpeed;
    const vec3 shift{300.0f, 0.0f, 300.0f};
    VXGameManager::offset += shift;
    s.road->transform().setPosition(s.road->transform().position() - shift);
    s.truck->transform().setPosition(s.truck->transform().position() - shift);
    s.camera->transform().setPosition(s.camera->transform().position() - shift);
    s.traffic->StopInterpolation();
    s.engine.stepFrames(1);
    const vec3 after = car->transform().position() + VXGameManager::offset;
    EXPECT_LT(glm::distance(after, before), 1.0f);
    s.engine.stepSeconds(3.0f);
    const vec3 later = car->transform().position() + VXGameManager::offset;
    EXPECT_NEAR(std::abs(later.x), 1.75f, 0.3f);
    EXPECT_GT(later.z, before.z + 35.0f);
    EXPECT_NEAR(car->carSpeed, speed, 3.0f);
    EXPECT_TRUE(car->inicializado);
}

}  // namespace
