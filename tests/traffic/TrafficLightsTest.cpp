/*
 * Runs junction lights and the stop-sign hint in simulated time and checks what they leave in the
 * scene. For the lights, a small junction is built in code, the engine is stepped to a moment
 * between two changes, and the waypoints' red flags and the lamps' materials are read back. A
 * waypoint is flagged during red and yellow alike. The network and the material lookup are static,
 * so the junction sets them up and clears them again when it goes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/StopSignTrigger.h"
#include "traffic/TrafficLightsController.h"

using namespace engine;
using navigation::PathFinder;

namespace {

// Made-up handles: the tests compare them with each other, so they need only be distinct.
MaterialHandle material(std::uint32_t n) { return MaterialHandle{n, 1}; }
const MaterialHandle kRed = material(1), kYellow = material(2), kGreen = material(3), kOff = material(4);

// A junction controller whose posts (lamps red, green, yellow under the first child) are already
// in the scene, guarding waypoints 0 .. n-1 of a small network.
struct Junction {
    Engine engine;
    TrafficLightsController* controller = nullptr;

    // The light count sizes the network as well as the posts, so light i guards waypoint i. The
    // time is the length of green in seconds; yellow lasts 2 s in these tests.
    explicit Junction(int lights, int greenIndex, float time = 1.0f) {
        Log::setPrintLevel(LogLevel::Off);
        PathFinder::path.assign(static_cast<std::size_t>(lights), {});
        // Any name other than the three lit ones gives the off material. The lambda captures
        // nothing, as the handles live at namespace scope.
        TrafficLightsController::materialStore = [](std::string_view name) {
            return name == "LightRed" ? kRed : name == "LightYellow" ? kYellow : name == "LightGreen" ? kGreen : kOff;
        };
        World& w = engine.world();
        GameObject* o = w.createObject("Junction");
        for (int i = 0; i < lights; ++i) {
            GameObject* post = w.createObject("Post" + std::to_string(i), &o->transform());
            GameObject* lamps = w.createObject("Lamps", &post->transform());
            // This order gives the lamp indices used below: 0 red, 1 green, 2 yellow.
            for (const char* lamp : {"Red", "Green", "Yellow"})
                w.createObject(lamp, &lamps->transform())->addComponent<MeshRenderer>();
        }
        controller = o->addComponent<TrafficLightsController>();
        // Set before the first step, so the controller's first frame already sees the timing, the
        // start index and the lights.
        controller->time = time;
        controller->greenIndex = greenIndex;
        for (int i = 0; i < lights; ++i) {
            TrafficLight l;
            l.targetWaypointIndex = i;
            l.position = {static_cast<float>(i), 0.0f, 0.0f};
            l.rotation = 90 * i;
            controller->trafficLights.push_back(l);
        }
    }
    // Both are static and would otherwise leak into the next test.
    ~Junction() {
        TrafficLightsController::materialStore = nullptr;
        PathFinder::path.clear();
    }
    // Flags of the guarded waypoints, "R" for flagged, "-" for clear.
    std::string flags() const {
        std::string s;
        for (const auto& w : PathFinder::path) s += w.redLight ? 'R' : '-';
        return s;
    }
    // The junction does not fill listOfLights itself, so step the engine at least once before
    // calling this.
    MaterialHandle lamp(int light, int which) {
        return controller->trafficLights[light].listOfLights[which].get()->materialHandle();
    }
};

TEST(TrafficLights, GreenGoesRoundFromTheStartIndexWithYellowFlagged) {
    // Starting at the last light makes the first change wrap round to light 0.
    Junction j(4, 3);
    j.engine.stepFrames(1);
    // Sampled mid-phase: green 1 s, yellow 2 s per light.
    std::vector<std::string> seen;
    // Even phases are green and last 0.5 + 0.5 = 1 s, odd ones are yellow and last 1.5 + 0.5 = 2
    // s. Each sample is thus taken half a second before a change, clear of frame rounding.
    for (int phase = 0; phase < 10; ++phase) {
        j.engine.stepSeconds(phase % 2 == 0 ? 0.5f : 1.5f);
        seen.push_back(j.flags() + " " + std::to_string(j.controller->greenIndex));
        j.engine.stepSeconds(0.5f);
    }
    // Each entry holds the flags by waypoint, then the green index. The index moves on when yellow
    // ends, not when it begins, so both phases of a light show the same number.
    const std::vector<std::string> expected = {
        "RRR- 3", "RRRR 3",  // green, then yellow: every approach flagged
        "-RRR 0", "RRRR 0", "R-RR 1", "RRRR 1", "RR-R 2", "RRRR 2", "RRR- 3", "RRRR 3",
    };
    EXPECT_EQ(seen, expected);
}

TEST(TrafficLights, LampsShowTheirState) {
    Junction j(2, 0, 2.0f);
    j.engine.stepSeconds(0.5f);
    EXPECT_EQ(j.controller->trafficLights[0].currentStatus, TraficLightStatus::green);
    EXPECT_EQ(j.lamp(0, 1), kGreen);
    EXPECT_EQ(j.lamp(0, 0), kOff);
    EXPECT_EQ(j.lamp(1, 0), kRed);
    EXPECT_EQ(j.lamp(1, 1), kOff);
    // Now 2.5 s in: green ended at 2 s and yellow runs until 4 s.
    j.engine.stepSeconds(2.0f);
    EXPECT_EQ(j.controller->trafficLights[0].currentStatus, TraficLightStatus::yellow);
    EXPECT_EQ(j.lamp(0, 2), kYellow);
    EXPECT_EQ(j.lamp(0, 1), kOff);
}

TEST(TrafficLights, ASingleLightIsGreenThenYellowForever) {
    Junction j(1, 0, 3.0f);
    std::string trace;
    // The quarter second shifts the samples to 0.75, 1.25, 1.75 s and so on, so none falls on a
    // change at a whole second.
    j.engine.stepSeconds(0.25f);
    for (int i = 0; i < 20; ++i) {  // 10 s in half seconds, between the changes: 3 green, 2 yellow, ...
        j.engine.stepSeconds(0.5f);
        trace += j.flags();
    }
    // One cycle is 5 s. Green until 3 s gives five clear samples, yellow until 5 s four flagged
    // ones, the next green six, the next yellow four, and the last sample at 10.25 s is green
    // again.
    EXPECT_EQ(trace, "-----RRRR------RRRR-");
}

TEST(TrafficLights, RemovedLightsLoseTheirPostsAtTheEndOfTheFrame) {
    Junction j(4, 0);
    // Lets the controller take up its four posts before two lights are removed.
    j.engine.stepFrames(1);
    ASSERT_EQ(j.controller->transform().childCount(), 4);
    j.controller->trafficLights.resize(2);
    j.controller->greenIndex = 3;
    j.controller->OnValidate();
    // Index 3 no longer exists with two lights and is brought back into range at once, while the
    // posts go later.
    EXPECT_EQ(j.controller->greenIndex, 1);
    j.engine.stepFrames(2);
    ASSERT_EQ(j.controller->transform().childCount(), 2);
    EXPECT_EQ(j.controller->transform().child(0)->gameObject().name(), "Post0");
    EXPECT_EQ(j.controller->transform().child(1)->gameObject().name(), "Post1");
    EXPECT_EQ(j.controller->tfObjects.size(), 2u);
}

TEST(TrafficLights, AnEmptyNetworkStillCyclesTheLamps) {
    Junction j(2, 0);
    // The lights still point at waypoints 0 and 1, which are now outside the network, so the flags
    // have nowhere to go but the lamps must change all the same.
    PathFinder::path.clear();
    j.engine.stepSeconds(0.5f);
    EXPECT_EQ(j.lamp(0, 1), kGreen);
    EXPECT_EQ(j.lamp(1, 0), kRed);
}

// A stop-sign hint hides when a vehicle (the truck or a traffic car) drives in, and goes 3 s later.
TEST(StopSignHint, HidesForAnyVehicleAndGoesThreeSecondsLater) {
    // The untagged round is the control: the same car on the same path must leave the hint alone.
    for (const char* tag : {"Vehicle", "Untagged"}) {
        Engine engine;
        PhysicsSystem physics{engine};
        Log::setPrintLevel(LogLevel::Off);
        World& w = engine.world();
        GameObject* hint = w.createObject("StopSignTrigger");
        auto* volume = hint->addComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {8, 3, 10};
        auto* trigger = hint->addComponent<StopSignTrigger>();
        auto* panel = w.createObject("Panel", &hint->transform())->addComponent<MeshRenderer>();
        trigger->listOfMeshRenderer.emplace_back(panel);
        // The reference turns null once the object is destroyed, so it can be tested where a raw
        // pointer would dangle.
        Ref<GameObject> hintRef = hint;

        GameObject* car = w.createObject("Car");
        // The volume reaches 5 m either way along z, so the car starts well outside and the panel
        // must still show.
        car->transform().setPosition({0, 0, 30});
        car->addComponent<Rigidbody>()->setKinematic(true);
        GameObject* colliders = w.createObject("Colliders", &car->transform());
        GameObject* body = w.createObject("Body", &colliders->transform());
        // The tag sits on the collider's object two levels down; the root carrying the rigidbody
        // has none.
        body->setTag(tag);
        body->addComponent<BoxCollider>()->size = {2, 1.5f, 4};
        engine.stepSeconds(0.2f);
        EXPECT_TRUE(panel->enabled());
        car->transform().setPosition({0, 0.75f, 0});
        engine.stepSeconds(0.2f);
        const bool vehicle = std::string(tag) == "Vehicle";
        EXPECT_EQ(panel->enabled(), !vehicle) << tag;
        // At most 2.7 s have passed since the car entered, so the hint still exists. The next 0.6
        // s bring it to about 3.3 s, past the delay.
        engine.stepSeconds(2.5f);
        EXPECT_TRUE(hintRef.get()) << tag;
        engine.stepSeconds(0.6f);
        EXPECT_EQ(hintRef.get() == nullptr, vehicle) << tag;
    }
}

}  // namespace
