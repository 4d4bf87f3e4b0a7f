#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class World;
class SphereCollider;
class Prefs;
}
namespace navigation {
class PathFinder;
}
class TrafficSystemCar;

// Keeps a few pooled traffic cars on the network around the player's truck: once a second it
// lists spawn candidates near the route, sends cars that fell far behind or out of view back to
// the pool and re-spawns them at a free candidate after probing the spot for one physics step.
class TrafficSystem : public engine::Component {
public:
    static constexpr int kMaxDensity = 40;
    static constexpr float kSpawnerRadius = 4.0f;
    // Preference key of the heavy-traffic setting: 0 (off), 20 or 40 cars whatever the quality.
    static constexpr const char* kHeavyTrafficKey = "HEAVY_TRAFFIC";

    TrafficSystem();
    ~TrafficSystem() override;
    // The first active traffic system of the world, as World::findObjectOfType finds it, without a
    // walk of every object while the world holds at most one.
    static TrafficSystem* findActive(const engine::World& world);

    engine::Ref<navigation::PathFinder> pathFinder;
    int densidade = 3;
    engine::Ref<engine::GameObject> vehicle;  // the player's truck; idle while unset
    engine::Ref<engine::GameObject> cars;     // parent of the pooled cars
    std::vector<engine::Ref<TrafficSystemCar>> vehicleList;
    std::vector<int> nearWaypoints;
    int spawnerWaypoint = -1;
    std::vector<engine::Ref<TrafficSystemCar>> activeCars;
    std::vector<engine::Ref<TrafficSystemCar>> inactiveCars;
    engine::Ref<engine::SphereCollider> spawnerTrigger;
    int spawnerPointCollisions = 0;
    bool isRoad = false;
    bool insideRoad = false;
    engine::Ref<engine::GameObject> cameraTransform;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    void Initialize();
    void AtivarCarros();
    void Desativar(int index);
    int GetWaypointIndex(int index) const;
    bool CheckSpawnPoint(int index) const;
    bool CheckFront(int index) const;
    void SelecionarWaypoint();
    // The candidate search, the first half of every pass.
    void SearchCandidates();
    // Whether an active car is due to go back to the pool.
    bool DueForRecycling(const TrafficSystemCar& car) const;
    void StopInterpolation();
    void ResetInterpolation();
    void PausarTrafficSystem();
    void ReiniciarTrafficSystem();

    // The density a pass sets: the heavy-traffic setting when on, else 10 at the top quality, 3 below.
    static int densityFor(int qualityLevel, int heavyTraffic);
    // The stored heavy-traffic setting (0, 20 or 40); anything else is reported and reads as 0.
    static int heavyTraffic(engine::Prefs& prefs);
    bool paused() const { return paused_; }

private:
    engine::Sequence Reposicionar();
    engine::Sequence StopInterpolationSequence();
    void addCandidate(int n);
    void placeCar(TrafficSystemCar& car, int waypoint);
    bool carInSphere(int waypoint) const;
    void followWorldShift();
    void countOverlaps();
    engine::vec3 viewportPoint(const engine::vec3& p) const;

    bool initialized_ = false;
    bool paused_ = false;
    engine::vec3 lastOffset_{0.0f};
    std::vector<std::uint64_t> overlapping_;  // car pairs overlapping now
};
