/*
 * Keeps a small pool of traffic cars circulating around the player's vehicle. About once a second
 * the Reposicionar sequence gathers waypoints fit for spawning, fills activeCars from
 * inactiveCars, and moves cars that are too far away or out of sight to a probed waypoint. The
 * probe is this object itself: it jumps to the spot, waits one physics step, and its trigger
 * callbacks report what is there. Separately, the frame and physics hooks carry the cars along
 * with world shifts, and the physics hook counts overlapping pairs.
 */
#include "traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "traffic/VehicleColorPresets.h"
#include "shared/WorldFrame.h"
#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Quality.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "traffic/CarDummy.h"
#include "traffic/Footprint.h"
#include "traffic/TrafficStats.h"
#include "traffic/TrafficSystemCar.h"

using namespace engine;
using navigation::PathFinder;
using navigation::WaypointListItem;

namespace {

int networkSize() { return static_cast<int>(PathFinder::path.size()); }

// Viewport coordinates run from 0 to 1 across the screen; a positive z lies in front of the
// camera.
bool onScreen(const vec3& v) { return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; }

// The same key for both orders: (3, 1) and (1, 3) each give 1 in the high half and 3 in the low
// one. Indices must fit in 32 bits.
std::uint64_t pairKey(std::size_t a, std::size_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint64_t>(std::max(a, b));
}

// A car's place in the stored frame, for the log.
std::string where(const TrafficSystemCar& car) {
    const vec3 p = shared::WorldFrame::toStored(car.transform().position());
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

namespace {
// Every traffic system alive, in any world, oldest first.
std::vector<TrafficSystem*>& liveSystems() {
    // A function-local static exists from the first call, so a system can register however early
    // it is built.
    static std::vector<TrafficSystem*> systems;
    return systems;
}
}  // namespace

TrafficSystem::TrafficSystem() { liveSystems().push_back(this); }

TrafficSystem::~TrafficSystem() { std::erase(liveSystems(), this); }

// Reads the register instead of searching the world, which it does only when that world holds
// several systems. A lone system that is inactive or about to be destroyed counts as none.
TrafficSystem* TrafficSystem::findActive(const World& world) {
    TrafficSystem* only = nullptr;
    for (TrafficSystem* t : liveSystems()) {
        if (&t->gameObject().world() != &world) continue;
        // Two or more: which one comes first is the scene's order.
        if (only) return world.findObjectOfType<TrafficSystem>();
        only = t;
    }
    if (!only || only->isDestroyPending() || !only->gameObject().activeInHierarchy()) return nullptr;
    return only;
}

// A heavy traffic setting overrides the quality level, up to kMaxDensity; otherwise levels from 5
// up get 10 cars and lower ones 3.
int TrafficSystem::densityFor(int qualityLevel, int heavy) {
    if (heavy > 0) return std::min(heavy, kMaxDensity);
    return qualityLevel > 4 ? 10 : 3;
}

int TrafficSystem::heavyTraffic(Prefs& prefs) {
    const int v = prefs.getInt(kHeavyTrafficKey, 0);
    if (v == 0 || v == 20 || v == 40) return v;
    // Reposicionar reads the preference on every pass, so a bad value is logged only when it
    // differs from the last one reported.
    static int reported = -1;
    if (reported != v) {
        reported = v;
        Log::error(std::string("traffic: preference ") + kHeavyTrafficKey + " = " + std::to_string(v) +
                   " is not 0, 20 or 40; heavy traffic stays off");
    }
    return 0;
}

void TrafficSystem::start() { Initialize(); }

void TrafficSystem::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    traffic::registerRunSummaryFields();
    if (SceneCamera* cam = SceneCamera::main()) cameraTransform = &cam->gameObject();
    else if (GameObject* c = gameObject().world().findWithTag("MainCamera")) cameraTransform = c;
    spawnerTrigger = getComponent<SphereCollider>();
    // The trigger stays off until the first spot is probed.
    if (SphereCollider* s = spawnerTrigger.get()) s->setEnabled(false);
    spawnerPointCollisions = 0;
    vehicleList.clear();
    inactiveCars.clear();
    activeCars.clear();
    if (GameObject* parent = cars.get()) {
        std::vector<TrafficSystemCar*> found;
        parent->getComponentsInChildren<TrafficSystemCar>(found, true);
        for (TrafficSystemCar* car : found) {
            // Numbered names are unique within the pool; placeCar relies on that when it removes a
            // car from the others' collision lists by name.
            car->gameObject().setName("Vehicle" + std::to_string(vehicleList.size()));
            vehicleList.emplace_back(car);
            inactiveCars.emplace_back(car);
        }
    }
    // Start from the current offset, or the first followWorldShift would move the cars by a shift
    // that came before them.
    lastOffset_ = shared::WorldFrame::offset;
    startSequence(Reposicionar());
}

// Only moves randomly drawn cars between the lists. A car gets its place on the road later, when
// Reposicionar finds it due for recycling.
void TrafficSystem::AtivarCarros() {
    Random& random = Engine::current().random();
    while (static_cast<int>(activeCars.size()) < densidade && !inactiveCars.empty()) {
        const int pick = random.range(0, static_cast<int>(inactiveCars.size()));
        activeCars.push_back(inactiveCars[pick]);
        inactiveCars.erase(inactiveCars.begin() + pick);
    }
}

// Erasing shifts the later cars down by one, so a loop must not advance its index after this call.
// A reference to a destroyed car is dropped instead of returning to the pool.
void TrafficSystem::Desativar(int index) {
    if (index < 0 || index >= static_cast<int>(activeCars.size())) return;
    Ref<TrafficSystemCar> ref = activeCars[index];
    if (TrafficSystemCar* car = ref.get()) {
        car->Desativar();
        inactiveCars.push_back(ref);
    }
    activeCars.erase(activeCars.begin() + index);
}

// Only the upper end is checked here; negative indices pass through, and the callers reject them.
int TrafficSystem::GetWaypointIndex(int index) const { return index < networkSize() ? index : -1; }

vec3 TrafficSystem::viewportPoint(const vec3& p) const {
    GameObject* cam = cameraTransform.get();
    SceneCamera* camera = cam ? cam->getComponent<SceneCamera>() : nullptr;
    // Without a camera each point counts as behind it, so only the near spawn range can apply.
    return camera ? camera->worldToViewportPoint(p) : vec3(0.5f, 0.5f, -1.0f);
}

bool TrafficSystem::CheckSpawnPoint(int index) const {
    GameObject* truck = vehicle.get();
    if (!truck || index < 0 || index >= networkSize()) return false;
    const WaypointListItem& w = PathFinder::path[index];
    const vec3 p = shared::WorldFrame::toScene(w.position);
    const vec3 v = viewportPoint(p);
    const vec3 d = p - truck->transform().position();
    const float d2 = glm::dot(d, d);
    // Distances are squared: spots behind the camera must be within 100 m of the vehicle, visible
    // ones between 165 m and 300 m, far enough for a car to appear unobtrusively.
    const bool behind = v.z < 0.0f && d2 < 10000.0f;
    const bool ahead = onScreen(v) && d2 > 27225.0f && d2 < 90000.0f;
    if (!behind && !ahead) return false;
    return !w.crossing && !w.redLight && !w.notSpawner;
}

bool TrafficSystem::CheckFront(int index) const {
    if (index < 0 || index >= networkSize()) return false;
    return onScreen(viewportPoint(shared::WorldFrame::toScene(PathFinder::path[index].position)));
}

// The chosen waypoint stays in the list, so one pass may draw it again; the probe and carInSphere
// then refuse it if a car stands there.
void TrafficSystem::SelecionarWaypoint() {
    spawnerWaypoint = nearWaypoints.empty()
                          ? -1
                          : nearWaypoints[Engine::current().random().range(0, static_cast<int>(nearWaypoints.size()))];
}

void TrafficSystem::addCandidate(int n) {
    if (n < 0 || n >= networkSize()) return;
    WaypointListItem& w = PathFinder::path[n];
    // The flag on the waypoint itself prevents duplicates without searching the list.
    if (w.inSpawnerList || !CheckSpawnPoint(n)) return;
    nearWaypoints.push_back(n);
    w.inSpawnerList = true;
}

void TrafficSystem::SearchCandidates() {
    // Flags are cleared before the list, which is the only record of where they were set.
    for (int n : nearWaypoints)
        if (n >= 0 && n < networkSize()) PathFinder::path[n].inSpawnerList = false;
    nearWaypoints.clear();
    PathFinder* finder = pathFinder.get();
    if (!finder || finder->correctedPath.empty()) return;
    const int c = finder->correctedPath.front().waypointIndex;
    // The window covers 50 waypoints on either side of the first one on the corrected path;
    // indices outside the network are skipped.
    const int lo = c - 50, hi = c + 50;
    bool aheadDone = false, behindDone = false;
    auto expand = [&](int n) {
        for (int k = n - 50; k <= n + 49; ++k) addCandidate(GetWaypointIndex(k));
    };
    for (int i = lo; i < hi; ++i) {
        const int w = GetWaypointIndex(i);
        if (w < 0) continue;
        addCandidate(w);
        if (aheadDone && behindDone) continue;
        const int n = PathFinder::path[i].next;
        if (n < 0 || n >= networkSize()) continue;
        const bool wasIn = PathFinder::path[n].inSpawnerList;
        addCandidate(n);
        // True only if this very call added n. Such a link leading out of the window marks another
        // stretch of road worth searching.
        const bool added = !wasIn && PathFinder::path[n].inSpawnerList;
        if (!added || (n >= lo && n <= hi)) continue;
        // One stretch on screen and one off screen are expanded at most. With the window at 150 to
        // 249, a link from 240 to a visible waypoint 900 adds candidates from 850 to 949.
        if (!aheadDone) {
            if (CheckFront(n)) {
                aheadDone = true;
                expand(n);
            } else if (!behindDone) {
                behindDone = true;
                expand(n);
            }
        } else if (!behindDone && !CheckFront(n)) {
            behindDone = true;
            expand(n);
        }
    }
}

bool TrafficSystem::DueForRecycling(const TrafficSystemCar& car) const {
    GameObject* truck = vehicle.get();
    if (!truck) return false;
    const vec3 p = car.transform().position();
    const vec3 d = p - truck->transform().position();
    const float d2 = glm::dot(d, d);
    // Beyond 300 m a car is always due, within 40 m never. In between it must be off screen, with
    // the camera pitch below 32.
    if (d2 > 90000.0f) return true;
    if (d2 <= 1600.0f) return false;
    const vec3 v = viewportPoint(p);
    const bool offScreen = v.z < 0.0f || v.y > 1.0f || v.y < 0.0f || v.x < 0.0f || v.x > 1.0f;
    GameObject* cam = cameraTransform.get();
    const float pitch = cam ? std::abs(cam->transform().eulerAngles().x) : 0.0f;
    return offScreen && pitch < 32.0f;
}

Sequence TrafficSystem::Reposicionar() {
    for (;;) {
        while (!vehicle.get()) co_await fixedStep();
        // Read afresh on each pass, so a changed quality level or preference takes effect without
        // a restart.
        densidade = densityFor(Engine::current().quality().effectiveLevel(), heavyTraffic(Engine::current().prefs()));
        SearchCandidates();
        AtivarCarros();
        // The index advances only past cars that stay; after a removal the next car already sits
        // at i.
        for (int i = 0; i < static_cast<int>(activeCars.size());) {
            TrafficSystemCar* car = activeCars[i].get();
            if (!car) {
                activeCars.erase(activeCars.begin() + i);
                continue;
            }
            if (!DueForRecycling(*car)) {
                ++i;
                continue;
            }
            // A lowered density thins the traffic gradually, as cars come due, so none vanishes in
            // view.
            if (densidade < static_cast<int>(activeCars.size())) {
                Desativar(i);
                continue;
            }
            SelecionarWaypoint();
            if (spawnerWaypoint < 0) {
                Desativar(i);
                continue;
            }
            const WaypointListItem& w = PathFinder::path[spawnerWaypoint];
            // Moving this object takes the trigger sphere and the child probe to the spot.
            transform().setPositionAndRotation(shared::WorldFrame::toScene(w.position), math::fromEuler(w.rotation));
            // Results of the previous spot must be cleared before the step in which the callbacks
            // write new ones.
            insideRoad = false;
            isRoad = false;
            spawnerPointCollisions = 0;
            if (SphereCollider* s = spawnerTrigger.get()) s->setEnabled(true);
            co_await fixedStep();
            // activeCars may have changed during the wait, so the car is looked up again by index.
            car = i < static_cast<int>(activeCars.size()) ? activeCars[i].get() : nullptr;
            if (!car) continue;
            // The spot needs road under the sphere, no road at the inner probe, and no vehicle
            // near. On refusal the car returns to the pool and may be drawn again on the next
            // pass.
            if (spawnerPointCollisions != 0 || !isRoad || insideRoad || carInSphere(spawnerWaypoint)) {
                Desativar(i);
                continue;
            }
            placeCar(*car, spawnerWaypoint);
            ++i;
        }
        co_await waitSeconds(1.0f);
    }
}

// The probe's sphere can miss a car placed a step before it; the cars on the road are asked too.
bool TrafficSystem::carInSphere(int waypoint) const {
    const vec3 p = shared::WorldFrame::toScene(PathFinder::path[waypoint].position);
    // The sphere is tested as a square of the same half width, so its corners refuse slightly more
    // than the circle would.
    const traffic::Footprint sphere{{p.x, p.z}, {0.0f, 1.0f}, {kSpawnerRadius, kSpawnerRadius}};
    for (const Ref<TrafficSystemCar>& ref : activeCars) {
        const TrafficSystemCar* car = ref.get();
        // A height difference above 2 m means another road level, as on a bridge.
        if (!car || !car->inicializado || std::abs(car->transform().position().y - p.y) > 2.0f) continue;
        if (traffic::penetration(sphere, car->footprint()) > 0.0f) return true;
    }
    return false;
}

void TrafficSystem::placeCar(TrafficSystemCar& car, int waypoint) {
    const std::string& name = car.gameObject().name();
    for (const Ref<TrafficSystemCar>& ref : activeCars) {
        if (TrafficSystemCar* k = ref.get()) {
            // The car is about to jump away, so others that had it in their lists must forget it
            // and check again whether to stop.
            k->RemoveFromCollisionList(name);
            k->CheckStop();
        }
    }
    // Taken afresh: the render world may have moved its materials since.
    if (MeshRenderer* body = car.carMeshRenderer.get()) car.renderMaterial = body->material();
    if (VehicleColorPresets* presets = car.colorPresets.get(); presets && !presets->PresetColors.empty() && car.renderMaterial) {
        const int pick = Engine::current().random().range(0, static_cast<int>(presets->PresetColors.size()));
        car.renderMaterial->setColor("_Color", presets->PresetColors[pick]);
    }
    if (Rigidbody* body = car.rb.get()) {
        body->setKinematic(true);
        body->setUseGravity(false);
        // Interpolation is off so that the jump is not drawn as a sweep from the old place.
        body->interpolation = Interpolation::None;
    }
    // Calls scheduled at the old place must not fire at the new one.
    car.cancelInvoke();
    car.inicializado = false;
    const WaypointListItem& w = PathFinder::path[waypoint];
    car.transform().setPositionAndRotation(shared::WorldFrame::toScene(w.position), math::fromEuler(w.rotation));
    // The car starts on its own target waypoint; this is set before Inicializar runs.
    car.targetWaypoint = waypoint;
    car.Inicializar();
    ++traffic::stats().spawned;
}

void TrafficSystem::onTriggerEnter(Collider& other) { onTriggerStay(other); }

void TrafficSystem::onTriggerStay(Collider& other) {
    // Enter and stay both land here, so one vehicle may count several times; only zero or not
    // matters.
    if (other.compareTag("Vehicle")) ++spawnerPointCollisions;
    else if (other.compareTag("Road")) isRoad = true;
}

void TrafficSystem::StopInterpolation() { startSequence(StopInterpolationSequence()); }

// Switches smoothing off for one physics step, so that a sudden move is not blended, then restores
// it on initialised cars.
Sequence TrafficSystem::StopInterpolationSequence() {
    for (const Ref<TrafficSystemCar>& ref : activeCars)
        if (TrafficSystemCar* car = ref.get(); car && car->rb.get()) car->rb.get()->interpolation = Interpolation::None;
    co_await fixedStep();
    ResetInterpolation();
}

void TrafficSystem::ResetInterpolation() {
    for (const Ref<TrafficSystemCar>& ref : activeCars)
        if (TrafficSystemCar* car = ref.get(); car && car->inicializado && car->rb.get())
            car->rb.get()->interpolation = Interpolation::Interpolate;
}

void TrafficSystem::PausarTrafficSystem() {
    // Stops Reposicionar first, even in the middle of a probe, so that it cannot place cars while
    // the list is emptied.
    stopAllSequences();
    paused_ = true;
    while (!activeCars.empty()) Desativar(0);
}

void TrafficSystem::ReiniciarTrafficSystem() {
    paused_ = false;
    // Before Initialize has run there is nothing to resume: start() launches the loop itself. The
    // previous loop must have been ended by PausarTrafficSystem.
    if (initialized_) startSequence(Reposicionar());
}

// The world shift moves the scene under the cars: they ride along so that none jumps or leaves
// its lane.
void TrafficSystem::followWorldShift() {
    const vec3 offset = shared::WorldFrame::offset;
    if (offset == lastOffset_) return;
    // Scene positions are stored ones minus the offset: when it grows from 0 to 1000 in x, the
    // cars move by -1000.
    const vec3 delta = lastOffset_ - offset;
    // Remembering the offset makes further calls do nothing until the next shift.
    lastOffset_ = offset;
    for (const Ref<TrafficSystemCar>& ref : activeCars)
        if (TrafficSystemCar* car = ref.get(); car && car->inicializado) car->ShiftBy(delta);
}

// Counts a pair when its overlap begins, not on each step it lasts; a pair that separates and
// meets again counts again.
void TrafficSystem::countOverlaps() {
    std::vector<std::uint64_t> now;
    int active = 0;
    for (std::size_t a = 0; a < vehicleList.size(); ++a) {
        const TrafficSystemCar* ca = vehicleList[a].get();
        if (!ca || !ca->inicializado) continue;
        ++active;
        const traffic::Footprint fa = ca->footprint();
        for (std::size_t b = a + 1; b < vehicleList.size(); ++b) {
            const TrafficSystemCar* cb = vehicleList[b].get();
            if (!cb || !cb->inicializado) continue;
            const traffic::Footprint fb = cb->footprint();
            // A cheap distance test spares most pairs the full outline test.
            if (glm::length(fa.centre - fb.centre) > 12.0f) continue;
            const float dy = ca->transform().position().y - cb->transform().position().y;
            if (std::abs(dy) > 2.0f) continue;  // one above the other (a bridge)
            if (traffic::penetration(fa, fb) > traffic::kOverlapDepth) {
                now.push_back(pairKey(a, b));
                if (std::find(overlapping_.begin(), overlapping_.end(), now.back()) == overlapping_.end())
                    Log::debug("traffic: " + ca->gameObject().name() + " and " + cb->gameObject().name() + " overlap by " +
                               std::to_string(traffic::penetration(fa, fb)) + " m, waypoints " +
                               std::to_string(ca->lastWaypoint) + "->" + std::to_string(ca->targetWaypoint) + " lane " +
                               std::to_string(ca->lane) + " at " + std::to_string(ca->carSpeed) + " km/h, " +
                               std::to_string(cb->lastWaypoint) + "->" + std::to_string(cb->targetWaypoint) + " lane " +
                               std::to_string(cb->lane) + " at " + std::to_string(cb->carSpeed) + " km/h" +
                               (ca->changingLane || cb->changingLane ? ", changing lane" : "") +
                               (!ca->grounded || !cb->grounded ? ", wheels off the ground" : "") + ", at " +
                               where(*ca) + " and " + where(*cb));
            }
        }
    }
    // Compared with the previous step's pairs, so this must come before the swap.
    for (std::uint64_t key : now)
        if (std::find(overlapping_.begin(), overlapping_.end(), key) == overlapping_.end()) ++traffic::stats().overlaps;
    overlapping_.swap(now);
    traffic::stats().active = active;
}

void TrafficSystem::fixedUpdate() {
    followWorldShift();
    countOverlaps();
}

// All three hooks follow the shift, so whichever runs first after it moves the cars.
void TrafficSystem::update() { followWorldShift(); }
void TrafficSystem::lateUpdate() { followWorldShift(); }
