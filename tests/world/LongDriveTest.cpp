/*
 * Drives a truck at constant speed along a route between two cities while the world streams in
 * around it. RouteDriver moves the truck and records what it finds below it and between frames;
 * LongDrive registers simple templates for tiles, cities and mountains; the test loads the
 * network, finds the path, starts the streaming and then compares constructor, grid and cities
 * after every frame. Route and grid positions are in the stored frame, which is the scene position
 * plus VXGameManager::offset, so they are converted before they meet a scene position.
 */
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "StreamingFixture.h"
#include "navigation/NetworkFile.h"
#include "navigation/PathFinder.h"
#include "world/TileTemplateContract.h"
#include "world/VXCidadeSpawner.h"
#include "world/VXCity.h"
#include "world/VXMontanhaSpawner.h"
#include "world/WorldSceneBuilder.h"

using namespace engine;

namespace {

// Moves the truck along stored-frame points at a fixed speed, working in the scene frame as a
// driven truck would, and checks the road under it every frame.
struct RouteDriver : Component {
    std::vector<vec3> points;
    std::size_t next = 0;
    float speed = 40.0f;
    int framesOffRoad = 0;
    int frames = 0;
    float worstJump = 0.0f;  // stored-position step beyond the distance driven
    float driven = 0.0f;
    std::set<std::pair<int, int>> cellsVisited;
    vec3 lastStored{0.0f};
    bool started = false;

    bool done() const { return next >= points.size(); }

    void update() override {
        Transform& t = transform();
        // The first update has no earlier position; comparing with the zero in lastStored would
        // count as a huge jump.
        if (started) {
            // What the frame before left (including a shift) must continue where the truck was.
            const vec3 stored = t.position() + VXGameManager::offset;
            // lastStored was taken after the last move, so the truck's own driving does not count;
            // what is measured is movement by others between two updates.
            worstJump = std::max(worstJump, glm::length(stored - lastStored));
        }
        float remaining = speed * time().deltaTime;
        vec3 p = t.position();
        // A frame covers 40 / 30 = 1.33 m and may pass several points: with samples 0.5 m apart it
        // takes two whole ones and 0.33 m of the third.
        while (remaining > 0.0f && !done()) {
            const vec3 target = points[next] - VXGameManager::offset;
            const vec3 d = target - p;
            const float len = glm::length(d);
            // Also takes in repeated points, where len is 0. The other branch therefore has len >
            // remaining > 0 and cannot divide by zero.
            if (len <= remaining) {
                p = target;
                remaining -= len;
                ++next;
            } else {
                p += d * (remaining / len);
                remaining = 0.0f;
            }
        }
        const float step = glm::length(p - t.position());
        driven += step;
        if (step > 1e-3f) t.setRotation(math::lookRotation(p - t.position()));
        t.setPosition(p);
        lastStored = p + VXGameManager::offset;
        started = true;
        ++frames;
        // Starts 0.5 m above the road point. The chassis box the test adds has its centre at 2 and
        // a height of 2, so its underside is at 1 and the ray does not meet the truck itself.
        auto hit = PhysicsSystem::current()->raycast(p + vec3(0.0f, 0.5f, 0.0f), {0, -1, 0}, 5.0f);
        if (!hit || !hit->collider || !hit->collider->compareTag(world::tilecontract::kRoadTag)) ++framesOffRoad;
        const vec3 o{-9600.0f, 0.0f, -7200.0f};
        // Adding 0.5 before floor picks the nearest cell centre: 149 m from the origin is still
        // cell 0, 151 m is cell 1.
        cellsVisited.insert({static_cast<int>(std::floor((lastStored.x - o.x) / 300.0f + 0.5f)),
                             static_cast<int>(std::floor((lastStored.z - o.z) / 300.0f + 0.5f))});
    }
};

struct LongDrive : StreamingFixture {
    nlohmann::json templates;
    LongDrive() {
        const auto text = Resources::loadText("world/templates.json");
        // The false turns off exceptions: malformed text gives a discarded value, is_object() is
        // then false and the test stops at its first assertion.
        if (text) templates = nlohmann::json::parse(*text, nullptr, false);
        if (templates.is_object())
            for (const auto& t : templates["templates"]) {
                std::vector<int> lines;
                for (const auto& s : t["signs"]) lines.push_back(s["lines"].get<int>());
                addStandInTile(t["name"].get<std::string>(), lines);
            }
        // The lambdas may outlive this loop, but they capture by value a pointer to a string
        // literal, which lasts for the whole program.
        for (const char* city : {"BERLIN", "GRAZ", "MILAN", "MUNICH", "NUREMBERG", "PRAGUE", "SALZBURGH", "VENICE",
                                 "VIENNA", "ZURICH", "PARIS"})
            Templates::add(std::string("Cidades/") + city, [city](World& w) { return w.createObject(city); });
        for (const char* m : {"Hill", "AlpsRidge", "AlpsMassif", "AlpsPeak", "TunnelMountain"})
            Templates::add(std::string("Montanhas/") + m, [m](World& w) {
                GameObject* o = w.createObject(m);
                o->addComponent<VXMontanha>();
                return o;
            });
    }
    GameObject* spawnerOn(GameObject* truck, const char* name, float radius) {
        GameObject* s = engine.world().createObject(name, &truck->transform());
        s->setLayer(world::tilecontract::kSpawnerLayer);
        s->addComponent<Rigidbody>()->setKinematic(true);
        auto* v = s->addComponent<SphereCollider>();
        v->isTrigger = true;
        v->radius = radius;
        return s;
    }
};

}  // namespace

TEST_F(LongDrive, TruckCrossesTwentyCellsAndACityOnStreamedRoad) {
    ASSERT_TRUE(templates.is_object()) << "world/templates.json missing";
    std::vector<navigation::WaypointListItem> network;
    ASSERT_TRUE(navigation::loadNetworkFile(std::string(HAULIER_BIN_DIR) + "/assets/world/network.json", network));
    // Fills the static PathFinder::path, which the indexes in chain refer to further down, so it
    // must come before the search.
    ASSERT_TRUE(navigation::PathFinder::fillPath(network));
    navigation::PathFinder finder;
    const std::vector<int> chain = finder.FindPath(1460, 2241);  // MUNICH's lot to VIENNA's
    ASSERT_TRUE(finder.pathFound());

    engine.time().fixedDeltaTime = 1.0f / 30.0f;
    engine.time().targetFrameRate = 30;
    const WorldStreamingObjects w = buildWorldStreaming(*scene);
    ASSERT_EQ(w.grid->qtdeI, 64);

    GameObject* truck = object("Truck");
    truck->addComponent<Rigidbody>()->setKinematic(true);
    auto* chassis = truck->addComponent<BoxCollider>();
    chassis->size = {2.5f, 2.0f, 8.0f};
    chassis->center = {0.0f, 2.0f, 0.0f};
    spawnerOn(truck, "CitySpawner", world::tilecontract::kCitySpawnerRadius)->addComponent<VXCidadeSpawner>();
    spawnerOn(truck, "MountainSpawner", world::tilecontract::kMountainSpawnerRadius)->addComponent<VXMontanhaSpawner>();
    auto* driver = truck->addComponent<RouteDriver>();
    for (int index : chain) {
        const auto& wp = navigation::PathFinder::path[static_cast<std::size_t>(index)];
        driver->points.push_back(wp.position);
        // Curves are driven along their samples.
        if (wp.bezier)
            for (const vec3& s : wp.positionsBezier) driver->points.push_back(s);
    }
    // A stored position can be used directly here because no shift has happened yet and the offset
    // is still zero.
    truck->transform().setPosition(driver->points.front());
    driver->setEnabled(false);

    GameController::inGame = true;
    VXScenarioConstructor* sc = w.scenario;
    sc->car = truck;
    engine.stepFrames(1);
    sc->forceUpdateIJ();
    engine.stepFrames(2);
    ASSERT_NE(VXGameManager::offset, vec3(0.0f)) << "the first check shifts the world";
    driver->setEnabled(true);

    std::set<const VXCity*> citiesBuilt;
    int citiesRemoved = 0;
    std::set<const VXCity*> present;
    int missingTiles = 0, lagging = 0;
    std::vector<VXCity*> cities = engine.world().findObjectsOfType<VXCity>();
    ASSERT_EQ(cities.size(), 11u);
    int guard = 0;
    // The guard ends a stuck drive: 20000 frames of 1.33 m allow about 26.7 km, and the assertion
    // after the loop then reports it.
    while (!driver->done() && ++guard < 20000) {
        engine.stepHeadless();
        for (VXCity* c : cities) {
            const bool has = static_cast<bool>(c->cidade);
            // Counts changes, not states. citiesBuilt is a set, so a city met twice counts once,
            // while every departure adds to citiesRemoved.
            if (has && !present.count(c)) citiesBuilt.insert(c), present.insert(c);
            if (!has && present.count(c)) ++citiesRemoved, present.erase(c);
        }
        // The 7 x 7 around the cell of the last check is built.
        for (int a = -3; a <= 3; ++a)
            for (int b = -3; b <= 3; ++b) {
                const int i = sc->iCar + a, j = sc->jCar + b;
                if (!w.grid->contains(i, j) || w.grid->item(i, j).prefabName.empty()) continue;
                VXPista* tile = sc->tileAt(i, j);
                if (!tile || glm::length(tile->transform().position() -
                                         (w.grid->item(i, j).position - VXGameManager::offset)) > 0.01f)
                    ++missingTiles;
            }
        const vec3 p = truck->transform().position();
        // The truck may already be in the next cell before the constructor's following check, so a
        // difference of one is allowed and two counts as lagging.
        if (std::abs(VXScenarioConstructor::cellIndex(p.x, sc->smaller.x) - sc->iCar) > 1 ||
            std::abs(VXScenarioConstructor::cellIndex(p.z, sc->smaller.z) - sc->jCar) > 1)
            ++lagging;
    }
    ASSERT_TRUE(driver->done()) << "the drive did not end";
    EXPECT_GE(driver->cellsVisited.size(), 20u);
    EXPECT_EQ(driver->framesOffRoad, 0) << "of " << driver->frames << " frames";
    EXPECT_LE(driver->worstJump, 40.0f / 30.0f + 0.01f) << "the stored position jumped";
    EXPECT_EQ(missingTiles, 0);
    EXPECT_EQ(lagging, 0);
    EXPECT_GE(citiesBuilt.size(), 1u);
    EXPECT_GE(citiesRemoved, 1) << "the truck left a city behind";
    EXPECT_EQ(Log::errorCount(), 0u) << (Log::entries().empty() ? "" : Log::entries().front().message);
    std::printf("long drive: %d frames, %.0f m, %zu cells, %zu cities met, pool %zu tiles\n", driver->frames,
                driver->driven, driver->cellsVisited.size(), citiesBuilt.size(), sc->pool.size());
}
