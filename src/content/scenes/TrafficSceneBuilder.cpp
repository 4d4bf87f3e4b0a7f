/*
 * Builds the traffic of the game scene from the vehicle templates and the parsed places data. The
 * order matters: the network size is taken first because the light entries are checked against it,
 * the probe and the car pool come next, and the TrafficSystem is added last and linked to both.
 * Lights and stop signs are built only when there is a terrain to hang them on. Finally the reset
 * and world-shift hooks are pointed at the new system through weak references. The options row at
 * the end is independent of all this and works on the stored setting alone.
 */
#include "content/scenes/TrafficSceneBuilder.h"

#include "content/ui/SettingsPanels.h"

#include <string>

#include <nlohmann/json.hpp>

#include "shared/Layers.h"
#include "shared/UIBuild.h"
#include "content/mesh/MeshKit.h"
#include "content/vehicles/VehicleContent.h"
#include "content/world/WorldPalette.h"
#include "controls/TruckReset.h"
#include "navigation/PathFinder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "traffic/CarDummy.h"
#include "traffic/StopSignTrigger.h"
#include "traffic/TrafficLightsController.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficSystemCar.h"
#include "world/VXScenarioConstructor.h"

using namespace engine;
using nlohmann::json;

namespace content::scenes {
namespace {

constexpr const char* kPlaces = "world/places.json";
constexpr float kPoolHeight = 3000.0f;  // never-placed cars wait this high, out of every spawn test

// Accepts only an array of exactly three numbers and leaves `out` untouched otherwise. A missing
// key reaches this as a null json value and is refused the same way.
bool readVec3(const json& j, vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const json& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// The scene's network: the route finder copies it into PathFinder::path when it wakes.
int networkSize = 0;
// Relies on buildTraffic having set networkSize; while it is 0 every index is refused. The -1 that
// stands in for a missing index always fails.
bool validWaypoint(int index) { return index >= 0 && index < networkSize; }

// Fills the pool by cycling through the car templates: with three types, cars 0, 3 and 6 are of
// the first type. A template that can't be instantiated leaves the pool one car short instead of
// stopping the build.
void buildPool(World& w, GameObject& cars) {
    const std::vector<std::string> types = vehicles::trafficCarPaths();
    if (types.empty()) {
        Log::error("traffic: no traffic car templates; the roads stay empty");
        return;
    }
    for (int n = 0; n < TrafficSystem::kMaxDensity; ++n) {
        GameObject* car = Templates::instantiate(w, types[n % types.size()], &cars.transform());
        if (!car) continue;
        // Parked in a row 12 apart under the raised parent, so car 5 waits at x = 60 and the cars
        // don't overlap.
        car->transform().setLocalPosition({static_cast<float>(n) * 12.0f, 0.0f, 0.0f});
        // Kinematic and without gravity, or the waiting cars would fall from the pool height.
        if (auto* rb = car->getComponent<Rigidbody>()) {
            rb->setKinematic(true);
            rb->setUseGravity(false);
            rb->interpolation = Interpolation::None;
        }
    }
}

// Creates one controller per valid junction entry. A missing list is accepted silently, while a
// list of the wrong type is logged. A refused light is dropped on its own and the rest of its
// junction is kept.
void buildLights(World& w, const json& places, GameObject& holder, const vec3& terrainAt) {
    const auto list = places.find("trafficLightJunctions");
    if (list == places.end()) return;
    if (!list->is_array()) {
        Log::error(std::string("traffic: ") + kPlaces + ": \"trafficLightJunctions\" is not a list");
        return;
    }
    int n = 0;
    for (const json& j : *list) {
        // The counter advances for refused entries too, so the index in a log message matches the
        // position in the file.
        const std::string where = std::string(kPlaces) + ": trafficLightJunctions[" + std::to_string(n++) + "]";
        vec3 at;
        if (!j.is_object() || !readVec3(j.value("position", json()), at)) {
            Log::error("traffic: " + where + " has no position; skipped");
            continue;
        }
        GameObject* o = w.createObject("TrafficLightsController", &holder.transform());
        // The file holds world positions, and the holder sits at the terrain's origin. With the
        // terrain at x = -500, a junction at x = 120 gets the local x 620 and still stands at 120.
        o->transform().setLocalPosition(at - terrainAt);
        auto* c = o->addComponent<TrafficLightsController>();
        c->time = j.value("time", 12.0f);
        // Zero and negative times fall back to the default of 12.
        if (!(c->time > 0.0f)) c->time = 12.0f;
        c->greenIndex = j.value("greenIndex", 0);
        const auto lights = j.find("trafficLights");
        if (lights == j.end() || !lights->is_array()) {
            Log::error("traffic: " + where + " has no \"trafficLights\" list");
            continue;
        }
        int k = 0;
        for (const json& l : *lights) {
            const std::string lw = where + ".trafficLights[" + std::to_string(k++) + "]";
            TrafficLight light;
            light.targetWaypointIndex = l.is_object() ? l.value("targetWaypointIndex", -1) : -1;
            // The order of the tests matters: value() throws on anything but an object, so the
            // type has to be checked before the position is read. A non-object already fails at
            // the waypoint test with its -1.
            if (!validWaypoint(light.targetWaypointIndex) || !l.is_object() || !readVec3(l.value("position", json()), light.position)) {
                Log::error("traffic: " + lw + ": targetWaypointIndex " + std::to_string(light.targetWaypointIndex) +
                           " is not in the network, or the position is missing; skipped");
                continue;
            }
            light.rotation = l.value("rotation", 0);
            c->trafficLights.push_back(light);
        }
        // Called once the time, the green index and the accepted lights are all in place.
        c->OnValidate();
    }
}

// Each valid entry yields two separate objects: a named stop point at the line, and a trigger
// volume with the hint board as its child. Both use the same terrain-relative placement as the
// lights.
void buildStopSigns(World& w, const json& places, GameObject& holder, const vec3& terrainAt) {
    const auto list = places.find("stopSigns");
    if (list == places.end()) return;
    if (!list->is_array()) {
        Log::error(std::string("traffic: ") + kPlaces + ": \"stopSigns\" is not a list");
        return;
    }
    RenderSystem* rs = RenderSystem::current();
    int n = 0;
    for (const json& s : *list) {
        const std::string where = std::string(kPlaces) + ": stopSigns[" + std::to_string(n) + "]";
        vec3 at, triggerAt, size;
        if (!s.is_object() || !readVec3(s.value("position", json()), at) || !readVec3(s.value("triggerPosition", json()), triggerAt) ||
            !readVec3(s.value("triggerSize", json()), size)) {
            Log::error("traffic: " + where + " lacks position, triggerPosition or triggerSize; skipped");
            // Counts the refused entry as well, so the number in StopPoint, STOP and
            // StopSignTrigger remains the entry's index in the file; a refused entry leaves a gap
            // in the names.
            ++n;
            continue;
        }
        const float yaw = s.value("yaw", 0.0f);
        GameObject* marker = w.createObject("StopPoint" + std::to_string(n), &holder.transform());
        marker->transform().setLocalPosition(at - terrainAt);
        marker->addComponent<StopPoints>()->stopName = "STOP" + std::to_string(n);

        GameObject* hint = w.createObject("StopSignTrigger" + std::to_string(n), &holder.transform());
        hint->transform().setLocalPosition(triggerAt - terrainAt);
        hint->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
        auto* volume = hint->addComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = size;
        auto* trigger = hint->addComponent<StopSignTrigger>();
        // The hint: a yellow board over the stop line.
        GameObject* panel = w.createObject("Panel", &hint->transform());
        // Local to the trigger, so the board turns with the yaw and hangs 2.2 above the centre of
        // the volume.
        panel->transform().setLocalPosition({0.0f, 2.2f, 0.0f});
        panel->setLayer(shared::layers::Signs);
        // Without a render system the trigger is still built, only with no board to show.
        if (rs) {
            auto* r = panel->addComponent<MeshRenderer>();
            // The mesh is cached under its key, so the boards of all stop signs share one box.
            r->mesh = mesh::cachedMesh(rs->world(), "traffic-stop-hint",
                                           [] { return meshes::box({2.4f, 0.6f, 0.05f}, {0.98f, 0.8f, 0.1f, 1.0f}); });
            r->sharedMaterial = content::world::worldMaterial("Lamps");
            trigger->listOfMeshRenderer.emplace_back(r);
        }
        ++n;
    }
}

}  // namespace

TrafficSystem* buildTraffic(const json& places, GameObject* terrain, navigation::PathFinder* pathFinder,
                            VXScenarioConstructor* scenario) {
    World& w = engine::world();
    // Prefers the finder's own list, because the shared path may not be filled yet while the scene
    // is being built.
    networkSize = static_cast<int>(pathFinder ? pathFinder->waypointList.size() : navigation::PathFinder::path.size());
    TrafficLightsController::materialStore = [](std::string_view name) { return content::world::worldMaterial(name); };

    GameObject* root = w.createObject("TrafficSystem");
    root->setLayer(shared::layers::Traffic);
    auto* sphere = root->addComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = TrafficSystem::kSpawnerRadius;
    // A road just above the spot (a bridge over it) refuses it.
    GameObject* dummy = w.createObject("CarDummy", &root->transform());
    dummy->setLayer(shared::layers::Traffic);
    dummy->transform().setLocalPosition({0.0f, 5.0f, 0.0f});
    auto* dummySphere = dummy->addComponent<SphereCollider>();
    dummySphere->isTrigger = true;
    dummySphere->radius = 0.6f;
    dummy->addComponent<CarDummy>();

    GameObject* cars = w.createObject("TrafficCars");
    // The parent is raised before the pool is built, so cars placed by local position start at
    // that height.
    cars->transform().setPosition({0.0f, kPoolHeight, 0.0f});
    buildPool(w, *cars);

    auto* traffic = root->addComponent<TrafficSystem>();
    traffic->cars = cars;
    traffic->pathFinder = pathFinder;
    // The probe was made before the traffic system existed, so its link back can be set only now.
    if (auto* d = dummy->getComponent<CarDummy>()) d->tf = traffic;

    if (terrain) {
        GameObject* holder = w.createObject("TrafficLights", &terrain->transform());
        holder->transform().setLocalPosition(vec3(0.0f));
        const vec3 terrainAt = terrain->transform().position();
        if (places.is_object()) {
            buildLights(w, places, *holder, terrainAt);
            buildStopSigns(w, places, *holder, terrainAt);
        }
    }

    // The hooks below live outside this scene's objects and can be called after the traffic system
    // is destroyed. Each one checks the Ref and then does nothing; building traffic again replaces
    // the reset hooks.
    Ref<TrafficSystem> ref = traffic;
    TruckReset::pauseTraffic = [ref] {
        if (TrafficSystem* t = ref.get()) t->PausarTrafficSystem();
    };
    TruckReset::restartTraffic = [ref] {
        if (TrafficSystem* t = ref.get()) t->ReiniciarTrafficSystem();
    };
    if (scenario)
        scenario->stopTrafficInterpolation = [ref] {
            if (TrafficSystem* t = ref.get()) t->StopInterpolation();
        };
    return traffic;
}

namespace {

// Used for the first label and after each click, so both read alike: 0 gives "OFF" and 20 gives
// "20 CARS".
std::string heavyTrafficText(int cars) {
    return cars == 0 ? "OFF" : std::to_string(cars) + " CARS";
}

}  // namespace

// The row is created with an empty callback and gets its listener afterwards, since the listener
// needs a reference to the button's own object to rewrite its text.
void buildHeavyTrafficRow(GameObject& options) {
    Prefs& prefs = Engine::current().prefs();
    Button* b = content::ui::settings::rowButton(*content::ui::settings::addOptionsRow(options, "HeavyTraffic", "HEAVY TRAFFIC"),
                                    heavyTrafficText(TrafficSystem::heavyTraffic(prefs)), {});
    Ref<GameObject> row = &b->gameObject();
    b->onClick().addListener([row] {
        Prefs& p = Engine::current().prefs();
        const int now = TrafficSystem::heavyTraffic(p);
        // Steps 0 to 20 to 40 and back to 0; any value other than 0 or 20 also goes to 0.
        const int next = now == 0 ? 20 : now == 20 ? 40 : 0;
        p.setInt(TrafficSystem::kHeavyTrafficKey, next);
        // Saved at once, so the choice is stored even if the label can't be found below.
        p.save();
        if (GameObject* o = row.get())
            if (Transform* t = o->transform().find("Text"))
                if (auto* text = t->gameObject().getComponent<Text>()) text->setText(heavyTrafficText(next));
    });
}

}  // namespace content::scenes
