// Cost of one world shift with its 49-tile rebuild, on the generated map with stand-in tiles, and
// the heap allocations it makes once the pools are warm. Ends with one JSON line of figures.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/GameController.h"
#include "gameplay/VXGameManager.h"
#include "navigation/Placa.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Templates.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "world/VXPista.h"
#include "world/VXScenarioConstructor.h"
#include "world/WorldSceneBuilder.h"

// The replacement pairs malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// Tiles as the content builder makes them, reduced to what streaming touches: root, road, signs.
void registerStandInTiles() {
    const auto text = Resources::loadText("world/templates.json");
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        std::fprintf(stderr, "bench_streaming: world/templates.json missing\n");
        std::exit(1);
    }
    auto quad = std::make_shared<MeshShape>();
    quad->vertices = {{-150, 0, -150}, {150, 0, -150}, {150, 0, 150}, {-150, 0, 150}};
    quad->indices = {0, 2, 1, 0, 3, 2};
    for (const auto& t : doc["templates"]) {
        const std::string name = t["name"].get<std::string>();
        std::vector<int> lines;
        for (const auto& s : t["signs"]) lines.push_back(s["lines"].get<int>());
        Templates::add("Pistas/" + name, [name, lines, quad](World& w) {
            GameObject* root = w.createObject(name);
            root->addComponent<VXPista>();
            GameObject* road = w.createObject("Road", &root->transform());
            road->setTag("Road");
            road->addComponent<MeshCollider>()->mesh = quad;
            for (int n : lines) w.createObject("Sign", &root->transform())->addComponent<Placa>()->textos.resize(n);
            return root;
        });
    }
}

}  // namespace

int main() {
    Log::setPrintLevel(LogLevel::Error);
    Resources::setRoots({std::string(HAULIER_SOURCE_DIR) + "/assets"});
    Engine engine;
    PhysicsSystem physics(engine);
    Scene& scene = engine.world().createScene("Bench", 0);
    registerStandInTiles();
    const WorldStreamingObjects w = buildWorldStreaming(scene);
    if (w.grid->qtdeI == 0) return 1;

    // The map is mostly empty land: fill the cells around Munich so that every rebuild places 49
    // tiles, a quarter of them with signs to write.
    const int ci = 36, cj = 19;
    const char* fill[] = {"MotorwayStraight", "CityJunctionX", "RoadBend", "CityJunctionT"};
    for (int i = ci - 5; i <= ci + 5; ++i)
        for (int j = cj - 4; j <= cj + 4; ++j) {
            VXGridItem& item = w.grid->lst[static_cast<std::size_t>(i + j * w.grid->qtdeI)];
            item.prefabName = fill[(i + j) % 4];
            item.textos = "SALZBURGH 120 KM|VIENNA 310 KM@MUNICH 4 KM|NUREMBERG 150 KM";
            item.positions.assign(4, vec3(0.0f, 0.35f, -0.06f));
            item.sizes.assign(4, 40);
        }
    GameObject* truck = engine.world().createObject("Truck");
    const VXGridItem& start = w.grid->item(ci, cj);
    truck->transform().setPosition(start.position + vec3(-140.0f, 1.0f, 10.0f));
    VXScenarioConstructor* sc = w.scenario;
    engine.stepFrames(1);
    sc->car = truck;
    GameController::inGame = true;
    sc->updateIJ();

    constexpr int kWarmup = 20;
    constexpr int kRuns = 300;
    std::vector<double> ms;
    ms.reserve(kRuns);
    long allocations = 0;
    for (int run = 0; run < kWarmup + kRuns; ++run) {
        // One cell east, then back west: every shift rebuilds all 49 cells.
        truck->transform().translate({run % 2 ? -300.0f : 300.0f, 0.0f, 0.0f});
        const bool measured = run >= kWarmup;
        gAllocations = 0;
        gCounting = measured;
        const auto t0 = Clock::now();
        sc->updateIJ();
        const auto t1 = Clock::now();
        gCounting = false;
        if (measured) {
            allocations += gAllocations.load();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        engine.stepHeadless();  // the physics follows the moved tiles, as between two checks
    }
    std::sort(ms.begin(), ms.end());
    std::printf("tiles in use %d, pool %zu, offset (%.0f, %.0f)\n", sc->tilesInUse(), sc->pool.size(),
                VXGameManager::offset.x, VXGameManager::offset.z);
    std::printf("{\"shift_median_ms\":%.4f,\"shift_worst_ms\":%.4f,\"allocations_after_warmup\":%ld}\n",
                ms[ms.size() / 2], ms.back(), allocations);
    return 0;
}
