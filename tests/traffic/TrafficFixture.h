/*
 * Builds a small world in which the traffic system can be stepped without loading the game. The
 * constructor lays out road, network, truck, camera, car pool and traffic system, then runs one
 * frame so the components are awake. A test usually limits the spawn points with onlySpawnAt, sets
 * the route with routeFrom, hands over the truck with drive, steps the engine and reads the result
 * through placed. The network, the world offset and the traffic statistics are global state, so
 * two scenes must not be alive at once.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "traffic/CarDummy.h"
#include "traffic/TrafficStats.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficSystemCar.h"

// A straight road north from the origin with a network along its centre line (a waypoint every
// 20 m), the truck and its camera looking north, a traffic system with its probe, and a pool of
// the game's own traffic cars.
struct TrafficScene {
    engine::Engine engine;
    // Declared after the engine it is built on, so it is constructed later and destroyed earlier.
    engine::PhysicsSystem physics{engine};
    engine::GameObject* road = nullptr;
    engine::GameObject* truck = nullptr;
    engine::GameObject* camera = nullptr;
    navigation::PathFinder* finder = nullptr;
    TrafficSystem* traffic = nullptr;

    // With the defaults the waypoints run from z = 0 to z = 600 and the truck at z = 100 stands
    // level with waypoint 5.
    struct Options {
        int waypoints = 31;
        float spacing = 20.0f;
        int lanes = 2;
        float speed = 50.0f;
        float truckZ = 100.0f;
        int pool = 3;
        int quality = 3;
    };

    // Delegates because a default argument of Options{} would need the nested type's member
    // initialisers before the enclosing class is complete.
    TrafficScene() : TrafficScene(Options{}) {}
    explicit TrafficScene(const Options& o) {
        using namespace engine;
        Log::setPrintLevel(LogLevel::Off);
        Log::clear();
        VXGameManager::offset = vec3(0.0f);
        traffic::resetStats();
        engine.time().fixedDeltaTime = 0.02f;
        engine.quality().setLevel(o.quality, false);
        shared::layers::configureCollisions(physics);
        // The templates outlive a scene, so the Sedan entry stands for the whole set and a second
        // scene does not register them again.
        if (!Templates::has(std::string(content::vehicles::kTrafficPrefix) + "Sedan")) content::vehicles::registerTrafficCarTemplates();
        World& w = engine.world();

        road = w.createObject("Road");
        road->setTag("Road");
        road->setLayer(shared::layers::Road);
        // The road overshoots the network at both ends. With 31 waypoints 20 m apart it is 720 m
        // long and centred on z = 310, so it spans -50 to 670 while the last waypoint lies at 600.
        const float length = static_cast<float>(o.waypoints) * o.spacing + 100.0f;
        road->transform().setPosition({0.0f, -0.25f, length * 0.5f - 50.0f});
        road->addComponent<BoxCollider>()->size = {16.0f, 0.5f, length};

        GameObject* f = w.createObject("PathFinder");
        finder = f->addComponent<navigation::PathFinder>();
        // Kept as a local copy because the network has to be assigned a second time after the
        // first frame.
        std::vector<navigation::WaypointListItem> list(static_cast<std::size_t>(o.waypoints));
        for (int i = 0; i < o.waypoints; ++i) {
            auto& wp = list[static_cast<std::size_t>(i)];
            wp.index = i;
            wp.position = {0.0f, 0.0f, static_cast<float>(i) * o.spacing};
            // The last waypoint has no successor, which -1 marks.
            wp.next = i + 1 < o.waypoints ? i + 1 : -1;
            wp.lanes = o.lanes;
            wp.laneDistance = 3.5f;
            wp.speed = o.speed;
        }
        navigation::PathFinder::path = list;

        truck = w.createObject("Truck");
        truck->transform().setPosition({0.0f, 0.0f, o.truckZ});
        camera = w.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<SceneCamera>()->fieldOfView = 40.0f;
        camera->transform().setPosition({0.0f, 3.0f, o.truckZ - 8.0f});

        GameObject* pool = w.createObject("TrafficCars");
        // The pool hangs 3000 m up, so waiting cars are far from the road and from the probe.
        // Their position is therefore also far from the truck until they are placed.
        pool->transform().setPosition({0.0f, 3000.0f, 0.0f});
        const auto types = content::vehicles::trafficCarPaths();
        for (int n = 0; n < o.pool; ++n) {
            GameObject* car = Templates::instantiate(w, types[static_cast<std::size_t>(n) % types.size()], &pool->transform());
            car->transform().setLocalPosition({static_cast<float>(n) * 12.0f, 0.0f, 0.0f});
            auto* rb = car->getComponent<Rigidbody>();
            // Kinematic and without gravity, a waiting car stays in the air instead of falling
            // towards the road.
            rb->setKinematic(true);
            rb->setUseGravity(false);
        }

        GameObject* system = w.createObject("TrafficSystem");
        system->setLayer(shared::layers::Traffic);
        auto* sphere = system->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = TrafficSystem::kSpawnerRadius;
        GameObject* dummy = w.createObject("CarDummy", &system->transform());
        dummy->setLayer(shared::layers::Traffic);
        // At 5 m up with a 0.6 m radius the dummy covers heights 4.4 to 5.6 above the probe, so a
        // bridge deck at 5 m touches it while the road below does not.
        dummy->transform().setLocalPosition({0.0f, 5.0f, 0.0f});
        auto* ds = dummy->addComponent<SphereCollider>();
        ds->isTrigger = true;
        ds->radius = 0.6f;
        dummy->addComponent<CarDummy>();
        traffic = system->addComponent<TrafficSystem>();
        traffic->cars = pool;
        traffic->pathFinder = finder;
        engine.stepFrames(1);
        // The route finder empties its (empty) scene list into the network when it wakes.
        navigation::PathFinder::path = list;
    }
    // Leaves no network or offset behind for the next test in the same process.
    ~TrafficScene() {
        navigation::PathFinder::path.clear();
        VXGameManager::offset = engine::vec3(0.0f);
    }

    // Only `index` may be spawned on.
    void onlySpawnAt(int index) {
        for (auto& wp : navigation::PathFinder::path) wp.notSpawner = wp.index != index;
    }
    // Replaces the route with one point, copying the waypoint's speed and position as they are
    // now. The index must lie inside the network, as it is not checked.
    void routeFrom(int index) {
        finder->correctedPath.clear();
        const auto& wp = navigation::PathFinder::path[static_cast<std::size_t>(index)];
        finder->correctedPath.emplace_back(index, wp.speed, wp.position);
    }
    // Kept apart from the constructor so that a test can arrange obstacles and waypoint flags
    // before the system has a truck to work around.
    void drive() { traffic->vehicle = truck; }
    // Goes through the whole vehicle list and keeps the initialised cars, so those still waiting
    // in the pool are left out.
    std::vector<TrafficSystemCar*> placed() const {
        std::vector<TrafficSystemCar*> out;
        for (const auto& ref : traffic->vehicleList)
            if (TrafficSystemCar* c = ref.get(); c && c->inicializado) out.push_back(c);
        return out;
    }
    // A box tagged "Vehicle" two levels under a root of that name (how the truck is built).
    engine::GameObject* vehicleBox(const std::string& name, engine::vec3 at, engine::vec3 size = {2.5f, 3.0f, 8.0f}) {
        using namespace engine;
        World& w = engine.world();
        GameObject* root = w.createObject(name);
        root->transform().setPosition(at);
        root->addComponent<Rigidbody>()->setKinematic(true);
        GameObject* colliders = w.createObject("Colliders", &root->transform());
        GameObject* body = w.createObject("Body", &colliders->transform());
        body->setTag("Vehicle");
        body->setLayer(shared::layers::PlayerTruck);
        auto* box = body->addComponent<BoxCollider>();
        box->size = size;
        // Raises the box by half its height so that its underside rests at the given position: a 3
        // m high box is centred at 1.5 m.
        box->center = {0.0f, size.y * 0.5f, 0.0f};
        return root;
    }
};
