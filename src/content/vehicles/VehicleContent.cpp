/*
 * Registers the truck, trailer and traffic car templates, answers small queries about their names,
 * and builds a drivable test scene from code. Scene registration hands a build function to the
 * engine's scene list; when that function runs it lays out the ground and roads, instantiates the
 * chosen truck, hitches its trailer if it has one, and attaches a driving camera. The chosen truck
 * id is shared state, read once per build. Template registration must come before any
 * instantiation, so both the registration call and the build function check for it.
 */
#include "content/vehicles/VehicleContent.h"

#include <cmath>

#include "shared/Layers.h"
#include "content/mesh/MeshKit.h"
#include "content/vehicles/TestDrive.h"
#include "content/vehicles/TrafficCarTemplates.h"
#include "content/vehicles/TrailerTemplates.h"
#include "content/vehicles/TruckTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "controls/camera/DrivingCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "shared/MathConstants.h"

using namespace engine;

namespace content::vehicles {

namespace {

// A function-local static is constructed on first use, so the setter and getter work even if
// called during static initialisation.
std::string& testTruck() {
    static std::string id = "peperbelt386";
    return id;
}

}  // namespace

// Only stores the id, without checking it. A scene that is already built keeps its truck, and an
// unknown id shows up as a logged error at the next build.
void setVehicleTestTruck(std::string_view truckId) { testTruck() = std::string(truckId); }
const std::string& vehicleTestTruck() { return testTruck(); }

// Gives an empty string both for an id with no tuning entry and for a truck without a trailer, so
// callers can't tell the two apart.
std::string trailerNameFor(std::string_view truckId) {
    const TruckTuning* t = findTruckTuning(truckId);
    return t && t->hasTrailer() ? std::string(t->trailer.name) : std::string();
}

// These are bare names; kTrailerPrefix must be added before instantiating one, whereas
// trafficCarPaths returns names with the prefix already on.
std::vector<std::string> trailerNames() {
    std::vector<std::string> out;
    for (const TrailerLook& l : trailerLooks()) out.emplace_back(l.name);
    return out;
}

std::vector<std::string> trafficCarPaths() {
    std::vector<std::string> out;
    for (const std::string& t : trafficCarTypes()) out.push_back(kTrafficPrefix + t);
    return out;
}

void registerVehicleTemplates() {
    vehicles::registerTruckTemplates();
    vehicles::registerTrailerTemplates();
    vehicles::registerTrafficCarTemplates();
}

namespace {

using mesh::Finish;
using mesh::MeshKit;

// Copies positions and indices, so the collision shape stays valid after the render mesh is moved
// away.
std::shared_ptr<MeshShape> shapeOf(const MeshData& m) {
    auto s = std::make_shared<MeshShape>();
    s->vertices = m.positions;
    s->indices = m.indices;
    return s;
}

// Without a render system the result is an empty handle, which lets the scene be built with
// physics alone.
MaterialHandle plainMaterial(glm::vec4 colour, float gloss) {
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return {};
    Material m(ShaderKind::Lit);
    m.setColor("_Color", colour);
    m.setFloat("_Glossiness", gloss);
    return rs->world().createMaterial(m);
}

GameObject* staticMesh(GameObject* parent, const std::string& name, MeshData mesh, MaterialHandle material, bool collider,
                       const char* tag, int layer) {
    GameObject* o = engine::world().createObject(name, parent ? &parent->transform() : nullptr);
    o->setTag(tag);
    o->setLayer(layer);
    // The collider must take its copy here, before std::move below gives the mesh to the renderer.
    if (collider) o->addComponent<MeshCollider>()->mesh = shapeOf(mesh);
    auto* r = o->addComponent<MeshRenderer>();
    r->isStatic = true;
    if (RenderSystem* rs = RenderSystem::current()) {
        r->mesh = rs->world().createMesh(std::move(mesh), name);
        r->sharedMaterial = material;
    }
    return o;
}

// Dashed centre line and solid edge lines along a polyline.
MeshData markings(const std::vector<vec3>& line, float width) {
    MeshData out;
    float run = 0.0f;
    // Writing the test as i + 1 < size keeps an empty or one-point line from underflowing; it
    // simply yields no markings. Consecutive points must differ, since the direction is divided by
    // the segment length, and a segment must not be vertical, or the cross product has no
    // direction.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const vec3 a = line[i], b = line[i + 1];
        const float len = glm::length(b - a);
        const vec3 d = (b - a) / len;
        const vec3 right = glm::normalize(glm::cross(vec3(0, 1, 0), d)) * -1.0f;
        // Works in pieces of one unit, the last one cut short at the segment's end. The run
        // counter is not reset between segments, so dashes carry on across joints: after a first
        // segment of 160, run is 160, and 160 mod 12 = 4 paints one more piece before the gap.
        for (float s = 0.0f; s < len; s += 1.0f, run += 1.0f) {
            const vec3 p = a + d * s + vec3(0, 0.02f, 0);
            const vec3 q = a + d * std::min(s + 1.0f, len) + vec3(0, 0.02f, 0);
            // Five pieces painted, then seven left bare.
            if (std::fmod(run, 12.0f) < 5.0f) appendMesh(out, meshes::roadRibbon({p, q}, 0.15f, 0.1f));
            for (float side : {-1.0f, 1.0f}) {
                const vec3 o = right * (side * (width * 0.5f - 0.35f));
                appendMesh(out, meshes::roadRibbon({p + o, q + o}, 0.15f, 0.1f));
            }
        }
    }
    return out;
}

void road(GameObject* parent, const std::string& name, const std::vector<vec3>& line, float width) {
    static MaterialHandle asphalt, paint;
    static RenderSystem* made = nullptr;
    // The two materials are shared by all roads and belong to one render system's world, so they
    // are created again when the current render system changes.
    if (made != RenderSystem::current()) {
        asphalt = plainMaterial({0.3f, 0.3f, 0.32f, 1.0f}, 0.25f);
        paint = plainMaterial({0.92f, 0.92f, 0.88f, 1.0f}, 0.3f);
        made = RenderSystem::current();
    }
    staticMesh(parent, name, meshes::roadRibbon(line, width, 0.1f), asphalt, true, "Road", shared::layers::Road);
    // The paint gets no collider, so wheels touch only the asphalt mesh.
    staticMesh(parent, name + " Lines", markings(line, width), paint, false, "Untagged", shared::layers::Road);
}

void buildTestScene(Scene&) {
    World& w = engine::world();
    if (!Templates::has(std::string(vehicles::kTruckPrefix) + "peperbelt386")) registerVehicleTemplates();
    if (RenderSystem* rs = RenderSystem::current()) rs->world().fog() = {true, {0.72f, 0.8f, 0.88f}, 200.0f, 1400.0f};

    GameObject* sun = w.createObject("Sun");
    sun->transform().setRotation(math::lookRotation(glm::normalize(vec3(0.5f, -0.7f, 0.6f))));
    sun->addComponent<SceneLight>()->kind = LightKind::Directional;

    // Ground, then the track: a long straight in two meshes, a bend, a ramp and a crossroads.
    GameObject* track = w.createObject("Track");
    {
        MeshData ground = meshes::plane({3000.0f, 3000.0f}, 30, 300.0f);
        // Moves the vertices rather than the object, so renderer and collider both get the offset.
        // The 0.03 drop keeps the ground from coinciding with the road lines at y 0.
        for (auto& p : ground.positions) p += vec3(300.0f, -0.03f, 400.0f);
        staticMesh(track, "Ground", std::move(ground), plainMaterial({0.36f, 0.5f, 0.26f, 1.0f}, 0.05f), true, "Untagged",
                   shared::layers::Terrain);
    }
    const float width = 12.0f;
    road(track, "Straight A", {{0, 0, -60}, {0, 0, 100}, {0, 0, 300}}, width);
    road(track, "Straight B", {{0, 0, 300}, {0, 0, 500}, {0, 0, 700}}, width);
    std::vector<vec3> bend;
    for (int i = 0; i <= 18; ++i) {
        // Sweeps a quarter turn from pi to pi/2 around (60, 700) in x and z. It starts at (0,
        // 700), where Straight B ends, and finishes at (60, 760), where the ramp road begins;
        // changing the radius or centre means moving those ends too.
        const float a = shared::kPi - static_cast<float>(i) / 18.0f * 1.5707963f;
        bend.push_back(vec3(60.0f + 60.0f * std::cos(a), 0.0f, 700.0f + 60.0f * std::sin(a)));
    }
    road(track, "Bend", bend, width);
    std::vector<vec3> ramp;
    for (float x = 60.0f; x <= 800.0f; x += 10.0f) {
        float y = 0.0f;
        // Climbs to 3 over 60 units, stays level to x 320, then descends to 0 at x 380. At x 230,
        // for example, y is 3 * 30 / 60 = 1.5.
        if (x > 200.0f && x < 260.0f) y = 3.0f * (x - 200.0f) / 60.0f;
        else if (x >= 260.0f && x <= 320.0f) y = 3.0f;
        else if (x > 320.0f && x < 380.0f) y = 3.0f * (380.0f - x) / 60.0f;
        ramp.push_back({x, y, 760.0f});
    }
    road(track, "Ramp Road", ramp, width);
    // The side roads start at z 766 and 754, half a road width from the ramp road's centre at z
    // 760, so they meet its edges instead of overlapping it.
    road(track, "Cross North", {{600, 0, 766}, {600, 0, 960}}, width);
    road(track, "Cross South", {{600, 0, 754}, {600, 0, 560}}, width);

    // The truck and its trailer at the start of the straight.
    const std::string id = vehicleTestTruck();
    GameObject* truck = Templates::instantiate(w, vehicles::kTruckPrefix + id);
    // On failure the track and sun remain, but no truck or camera is created, since the camera
    // needs a truck to follow.
    if (!truck) {
        Log::error("VehicleTestScene: no truck template '" + id + "'");
        return;
    }
    truck->transform().setPosition({0.0f, 0.05f, 20.0f});
    truck->addComponent<vehicles::TestDriveInput>();
    const std::string trailerName = vehicles::trailerNameFor(id);
    if (!trailerName.empty()) {
        // If the trailer template can't be instantiated, the truck is left to drive alone and
        // nothing is logged.
        if (GameObject* trailer = Templates::instantiate(w, vehicles::kTrailerPrefix + trailerName))
            vehicles::hitchTrailer(*truck, *trailer);
    }

    GameObject* camera = w.createObject("Main Camera");
    camera->setTag("MainCamera");
    auto* cam = camera->addComponent<SceneCamera>();
    cam->fieldOfView = 55.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 2000.0f;
    camera->transform().setPosition({9.0f, 5.0f, 34.0f});
    camera->transform().lookAt({0.0f, 1.5f, 14.0f});
    // The camera key (C) cycles orbit, driver's seat and chase.
    VehicleCameraController& driving = attachDrivingCamera(*camera, *truck);
    applyTruckCameraDistances(driving);
}

}  // namespace

// One truck's template stands for the whole set in this check, which prevents registering
// everything twice. No scene objects are made here; buildTestScene is only passed on as the
// callback.
void registerVehicleTestScene(Engine& engine) {
    if (!Templates::has(std::string(vehicles::kTruckPrefix) + "peperbelt386")) registerVehicleTemplates();
    engine.scenes().registerScene({kVehicleTestScene, kVehicleTestSceneIndex, buildTestScene, {}});
}

}  // namespace content::vehicles
