// Cost of the traffic: one 1/60 s step (physics and driving) with 10, 40 and 200 cars on a ring
// road, and one spawn pass's candidate search. Ends with one JSON line of figures.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "shared/Layers.h"
#include "content/vehicles/TrafficCarTemplates.h"
#include "content/vehicles/VehicleContent.h"
#include "gameplay/VXGameManager.h"
#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quality.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SceneCamera.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficSystemCar.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The circumference is 2 x pi x 600, about 3 770 m, which 190 points divide into steps of 19.8 m.
constexpr float kRadius = 600.0f;
constexpr int kWaypoints = 190;  // about 20 m apart

std::vector<navigation::WaypointListItem> ring() {
    std::vector<navigation::WaypointListItem> out(kWaypoints);
    for (int i = 0; i < kWaypoints; ++i) {
        // Point 0 lies at (600, 0, 0) and point 95, half way round, at (-600, 0, 0).
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kWaypoints;
        auto& w = out[static_cast<std::size_t>(i)];
        w.index = i;
        w.position = {kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)};
        // Point 189 leads back to 0, so the road is a closed loop and a car finds no end to it.
        w.next = (i + 1) % kWaypoints;
        w.lanes = 2;
        w.laneDistance = 3.5f;
        w.speed = 70.0f;
    }
    return out;
}

// Both figures are in milliseconds per step.
struct Figures {
    double stepMedianMs = 0.0, stepWorstMs = 0.0;
};

// `cars` cars spread round the ring, driving; the median and worst of 300 steps after 60 warm-up steps.
Figures measure(int cars) {
    // Each call builds its own engine, but the templates, the world offset and the path are static
    // and outlast it, so they are checked, reset or cleared here by hand.
    Engine engine;
    PhysicsSystem physics{engine};
    Log::setPrintLevel(LogLevel::Off);
    engine.time().fixedDeltaTime = 1.0f / 60.0f;
    engine.quality().setLevel(5, false);  // cars driven in step with physics
    shared::layers::configureCollisions(physics);
    // main calls measure three times in one process; the check leaves out the registration when
    // the Sedan is already there.
    if (!Templates::has(std::string(content::vehicles::kTrafficPrefix) + "Sedan")) content::vehicles::registerTrafficCarTemplates();
    VXGameManager::offset = vec3(0.0f);
    World& w = engine.world();
    GameObject* ground = w.createObject("Road");
    ground->setTag("Road");
    ground->setLayer(shared::layers::Road);
    // The box is 1 m thick and centred at -0.5, so its top is at y = 0, the height of the ring's
    // points. Its side of 1 300 m leaves 50 m of ground beyond the ring.
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    ground->addComponent<BoxCollider>()->size = {2.0f * kRadius + 100.0f, 1.0f, 2.0f * kRadius + 100.0f};
    navigation::PathFinder::path = ring();
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<SceneCamera>();

    const auto types = content::vehicles::trafficCarPaths();
    std::vector<TrafficSystemCar*> placed;
    for (int n = 0; n < cars; ++n) {
        GameObject* o = Templates::instantiate(w, types[static_cast<std::size_t>(n) % types.size()]);
        auto* car = o->getComponent<TrafficSystemCar>();
        // The cars are spread by waypoint index: 10 cars stand 19 points apart, at 0, 19, 38 and
        // so on, which is about 377 m.
        const int at = (n * kWaypoints) / cars;
        const auto& wp = navigation::PathFinder::path[static_cast<std::size_t>(at)];
        auto* rb = o->getComponent<Rigidbody>();
        // Forces and gravity do not move a kinematic body, so the car keeps its spot through the
        // frame that runs before Inicializar.
        rb->setKinematic(true);
        o->transform().setPosition(wp.position);
        car->targetWaypoint = at;
        placed.push_back(car);
    }
    engine.stepFrames(1);
    for (TrafficSystemCar* car : placed) car->Inicializar();
    engine.stepFrames(60);
    std::vector<double> steps;
    for (int i = 0; i < 300; ++i) {
        // The clock covers a whole engine frame, so the cost of everything else that runs in it is
        // counted too.
        const auto t = Clock::now();
        engine.stepFrames(1);
        steps.push_back(msSince(t));
    }
    // Sorting puts the worst step last and the median at index 150, the upper of the two middle
    // values of 300.
    std::sort(steps.begin(), steps.end());
    // A car counts when it is both initialised and alive; the total tells how many cars the
    // figures still stand for.
    int driving = 0;
    for (TrafficSystemCar* car : placed) driving += car->inicializado && car->alive;
    std::printf("%d cars: %d still driving\n", cars, driving);
    navigation::PathFinder::path.clear();
    return {steps[steps.size() / 2], steps.back()};
}

// The candidate search of one pass round a route point of the generated-size network.
double spawnSearchMs() {
    Engine engine;
    Log::setPrintLevel(LogLevel::Off);
    World& w = engine.world();
    navigation::PathFinder::path = ring();
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<SceneCamera>();
    cam->transform().setPosition(navigation::PathFinder::path[0].position + vec3(0, 3, 0));
    GameObject* truck = w.createObject("Truck");
    truck->transform().setPosition(navigation::PathFinder::path[0].position);
    auto* finder = w.createObject("PathFinder")->addComponent<navigation::PathFinder>();
    // The ring is set again once the PathFinder component exists, so that the search finds the
    // full route whatever creating the component did to the static path.
    navigation::PathFinder::path = ring();
    // The route holds a single point, waypoint 5, about 99 m along the ring from the truck at
    // waypoint 0.
    finder->correctedPath.emplace_back(5, 70.0f, navigation::PathFinder::path[5].position);
    auto* traffic = w.createObject("TrafficSystem")->addComponent<TrafficSystem>();
    traffic->vehicle = truck;
    traffic->pathFinder = finder;
    std::vector<double> runs;
    // No frame is stepped between the searches, so the truck and the camera stay where they were
    // put.
    for (int i = 0; i < 200; ++i) {
        const auto t = Clock::now();
        traffic->SearchCandidates();
        runs.push_back(msSince(t));
    }
    std::sort(runs.begin(), runs.end());
    navigation::PathFinder::path.clear();
    return runs[runs.size() / 2];
}

}  // namespace

int main() {
    // The three initialisers run from left to right, and each engine is gone before the next one
    // is built.
    const Figures ten = measure(10), forty = measure(40), many = measure(200);
    const double search = spawnSearchMs();
    std::printf("{\"step_10_cars_median_ms\":%.4f,\"step_10_cars_worst_ms\":%.4f,"
                "\"step_40_cars_median_ms\":%.4f,\"step_40_cars_worst_ms\":%.4f,"
                "\"step_200_cars_median_ms\":%.4f,\"step_200_cars_worst_ms\":%.4f,"
                "\"spawn_search_median_ms\":%.4f}\n",
                ten.stepMedianMs, ten.stepWorstMs, forty.stepMedianMs, forty.stepWorstMs, many.stepMedianMs,
                many.stepWorstMs, search);
    return 0;
}
