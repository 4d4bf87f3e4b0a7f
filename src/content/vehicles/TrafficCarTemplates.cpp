/*
 * Registers one template per traffic car type and builds the whole car when a template is called.
 * A table of sizes and colours drives everything: buildCar derives the colliders, sensors,
 * suspension, wheels and lamps from it, and shapeBody draws the body into a paint mesh and a trim
 * mesh. Physics parts sit under "Colliders" and "Triggers" in the root's frame, while the visible
 * model sits under a rotated "Car" node whose children undo or allow for that rotation. The
 * driving component comes last because it needs the finished renderers.
 */
#include "content/vehicles/TrafficCarTemplates.h"

#include "shared/Layers.h"
#include "content/vehicles/TemplateParts.h"
#include "traffic/VehicleColorPresets.h"
#include "content/vehicles/VehicleContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "traffic/TrafficSensors.h"
#include "traffic/TrafficSystemCar.h"
#include "truck/VehicleLightsController.h"

#include <cmath>
#include <cstdio>

using namespace engine;

namespace content::vehicles {

using namespace content::mesh;

namespace {

// Picks the outline in shapeBody; Hatchback, Sedan and Suv share one branch and differ there only
// in a few offsets.
enum class Shape { Hatchback, Sedan, Van, Suv, SmallTruck };

// Filled by position in carTypes(), so the field order must match the table. Lengths are in
// metres. The colours must not be empty, since buildCar paints the car with the first one.
struct CarType {
    const char* name;
    Shape shape;
    float length, width, height, wheelbase, wheelRadius, mass;
    std::vector<vec4> colours;
};

// The table is built once and never changed, so references to its entries stay valid; the template
// callbacks rely on this.
const std::vector<CarType>& carTypes() {
    static const std::vector<CarType> types = {
        {"Hatchback", Shape::Hatchback, 3.95f, 1.75f, 1.48f, 2.5f, 0.31f, 1150.0f,
         {rgb(200, 30, 35), rgb(235, 235, 235), rgb(40, 90, 170), rgb(245, 200, 40), rgb(30, 30, 32), rgb(120, 180, 200)}},
        {"Sedan", Shape::Sedan, 4.65f, 1.8f, 1.45f, 2.75f, 0.32f, 1450.0f,
         {rgb(20, 20, 24), rgb(170, 172, 176), rgb(235, 235, 235), rgb(110, 20, 30), rgb(25, 50, 100), rgb(60, 80, 60)}},
        {"Van", Shape::Van, 5.1f, 1.95f, 2.25f, 3.1f, 0.34f, 2100.0f,
         {rgb(240, 240, 240), rgb(220, 220, 215), rgb(30, 60, 140), rgb(200, 40, 30), rgb(140, 140, 145)}},
        {"SUV", Shape::Suv, 4.7f, 1.9f, 1.75f, 2.8f, 0.37f, 1900.0f,
         {rgb(30, 30, 34), rgb(235, 235, 235), rgb(140, 120, 90), rgb(90, 100, 110), rgb(20, 70, 50), rgb(160, 30, 30)}},
        {"SmallTruck", Shape::SmallTruck, 6.0f, 2.05f, 2.7f, 3.4f, 0.38f, 3400.0f,
         {rgb(245, 245, 245), rgb(230, 120, 20), rgb(40, 110, 60), rgb(30, 80, 160)}},
    };
    return types;
}

// Paint (white, tinted by the body material's "_Color") in one mesh; glass, tyres and trim in
// others so the colour touches only the paint.
void shapeBody(MeshKit& paint, MeshKit& trim, const CarType& c) {
    const float hl = c.length * 0.5f, hw = c.width * 0.5f, h = c.height;
    // Lower edge of the body, just above the tops of the wheels; buildCar starts the body collider
    // at the same height.
    const float sill = c.wheelRadius + 0.05f;
    const glm::vec4 white = kWhite;
    switch (c.shape) {
        case Shape::Hatchback:
        case Shape::Sedan:
        case Shape::Suv: {
            const float belt = c.shape == Shape::Suv ? 1.05f : 0.85f;
            // Rear end of the cabin. The sedan's stops 0.9 short of the tail to leave a boot: with
            // length 4.65 that is z = -1.425, while the hatchback's runs to within 0.15 of its
            // tail.
            const float bootZ = c.shape == Shape::Sedan ? -hl + 0.9f : -hl + 0.15f;
            paint.sideProfile({{hl, sill}, {hl, belt - 0.15f}, {hl - 0.6f, belt}, {-hl + 0.05f, belt + 0.02f}, {-hl, belt - 0.2f}, {-hl, sill}},
                              -hw, hw, white);
            const float roofFront = c.shape == Shape::Suv ? hl - 1.35f : hl - 1.55f;
            paint.sideProfile({{hl - 0.75f, belt}, {roofFront, h}, {bootZ + 0.25f, h}, {bootZ, belt}}, -hw + 0.08f, hw - 0.08f, white);
            // Glass band inside the roof outline.
            trim.sideProfile({{hl - 0.8f, belt + 0.03f}, {roofFront + 0.02f, h - 0.06f}, {bootZ + 0.28f, h - 0.06f}, {bootZ + 0.05f, belt + 0.03f}},
                             -hw + 0.06f, hw - 0.06f, kGlass);
            break;
        }
        case Shape::Van: {
            paint.sideProfile({{hl, sill}, {hl, 1.0f}, {hl - 0.7f, 1.3f}, {hl - 1.1f, h}, {-hl, h}, {-hl, sill}}, -hw, hw, white);
            trim.sideProfile({{hl - 0.68f, 1.33f}, {hl - 1.07f, h - 0.1f}, {hl - 1.9f, h - 0.1f}, {hl - 1.9f, 1.33f}}, -hw - 0.01f, hw + 0.01f,
                             kGlass);
            break;
        }
        case Shape::SmallTruck: {
            const float cabBack = hl - 1.9f;
            paint.sideProfile({{hl, sill}, {hl, 1.9f}, {hl - 0.25f, 2.3f}, {cabBack, 2.3f}, {cabBack, sill}}, -hw + 0.05f, hw - 0.05f, white);
            trim.sideProfile({{hl + 0.01f, 1.45f}, {hl + 0.01f, 1.9f}, {hl - 0.24f, 2.26f}, {hl - 0.6f, 2.26f}, {hl - 0.6f, 1.45f}},
                             -hw + 0.04f, hw - 0.04f, kGlass);
            // The cargo box goes into trim, so it stays white whatever the body colour. It ends
            // 0.1 behind the cab, leaving a visible gap.
            trim.span({-hw, sill + 0.05f, -hl}, {hw, h, cabBack - 0.1f}, kWhite);
            // The stripe stands 0.01 proud of the box on both sides so that the two surfaces do
            // not coincide.
            trim.span({-hw - 0.01f, 1.1f, -hl + 0.2f}, {hw + 0.01f, 1.5f, cabBack - 0.3f}, rgb(40, 110, 180));
            break;
        }
    }
    trim.span({-hw - 0.02f, sill - 0.05f, hl - 0.05f}, {hw + 0.02f, sill + 0.2f, hl + 0.04f}, kDarkGrey);
    trim.span({-hw - 0.02f, sill - 0.05f, -hl - 0.04f}, {hw + 0.02f, sill + 0.2f, -hl + 0.05f}, kDarkGrey);
    trim.span({-0.4f, sill + 0.22f, hl}, {0.4f, sill + 0.4f, hl + 0.02f}, kBlack);
    for (float s : {-1.0f, 1.0f}) {
        trim.box({s * (hw - 0.25f), sill + 0.45f, hl + 0.01f}, {0.35f, 0.14f, 0.03f}, kLensClear);
        trim.box({s * (hw - 0.2f), sill + 0.5f, -hl - 0.01f}, {0.3f, 0.14f, 0.03f}, kLensRed);
    }
}

GameObject* buildCar(World& w, const CarType& c) {
    const std::string name = c.name;
    GameObject* root = w.createObject(name);
    root->setTag("Vehicle");
    // Set before any child is made, because makeChild copies the layer from the parent.
    root->setLayer(shared::layers::Traffic);
    auto* rb = root->addComponent<Rigidbody>();
    rb->mass = c.mass;
    rb->interpolation = Interpolation::Interpolate;
    root->addComponent<VehicleColorPresets>()->PresetColors = c.colours;

    // The body collider sits two levels down, so that sensors know the car by its root's name.
    GameObject* colliders = makeChild(*root, "Colliders");
    // Spans from the sill to the roof, clear of the ground so that the wheels carry the car. For
    // the hatchback that is 0.36 to 1.48: centre 0.92, height 1.12.
    addSolidBox(*colliders, "Body", {0.0f, (c.height + c.wheelRadius + 0.05f) * 0.5f, 0.0f},
                {c.width, c.height - c.wheelRadius - 0.05f, c.length})
        ->setLayer(shared::layers::Traffic);

    // The front sensor reaches 6 m ahead of the bumper; the lane-change sensor spans both
    // neighbouring lanes, a little ahead of the car.
    GameObject* triggers = makeChild(*root, "Triggers");
    addTriggerBox(*triggers, "FrontSensor", shared::layers::Traffic, {0.0f, 0.9f, c.length * 0.5f + 3.0f}, {c.width - 0.2f, 1.2f, 6.0f})
        ->addComponent<TFCFrontSensor>();
    // For the hatchback the box is 9.875 long around z = 0.7, reaching from about -4.24 to 5.64,
    // and 4.5 to each side.
    addTriggerBox(*triggers, "LaneChangeSensor", shared::layers::Traffic, {0.0f, 0.9f, 0.7f}, {9.0f, 1.2f, c.length * 2.5f})
        ->addComponent<TFCLaneChangeSensor>();

    // Wheel colliders: springs 40 % pressed in at rest, wheel centres at their radius.
    const float travel = 0.2f, hx = c.width * 0.5f - 0.2f, hz = c.wheelbase * 0.5f;
    // Mass on one wheel, taking the weight as evenly shared: 287.5 for the hatchback.
    const float load = c.mass * 0.25f;
    // Both the colliders and the visible pivots are made from this list, so their names, order and
    // places agree.
    const struct { const char* n; float x, z; } wheelsAt[] = {
        {"WheelFL", -hx, hz}, {"WheelFR", hx, hz}, {"WheelRL", -hx, -hz}, {"WheelRR", hx, -hz}};
    for (const auto& wa : wheelsAt) {
        // The mount sits above the wheel centre by the 60 % of travel still left at rest: 0.31 +
        // 0.12 = 0.43 for the hatchback, which puts the centre back at 0.31.
        GameObject* wc = makeChild(*colliders, wa.n, {wa.x, c.wheelRadius + 0.6f * travel, wa.z});
        auto* wheel = wc->addComponent<WheelCollider>();
        wheel->settings.radius = c.wheelRadius;
        wheel->settings.suspensionTravel = travel;
        // Chosen so that the wheel's share of the weight presses the spring in by 0.08. The
        // hatchback gets 287.5 * 9.81 / 0.08, about 35255.
        wheel->settings.springRate = load * 9.81f / (0.4f * travel);
        // Critical damping is 2 * sqrt(rate * mass); the 0.5 takes half of it, about 3184 for the
        // hatchback, so the body settles after a small bounce. Changing mass or travel carries
        // through here by itself.
        wheel->settings.damperRate = 2.0f * 0.5f * std::sqrt(wheel->settings.springRate * load);
        // The car's velocity is written along its heading: the tyres only carry it, never steer it.
        wheel->settings.grip = 0.0f;
        wheel->settings.rollInfluence = 0.0f;
    }

    // Model/Car: the four pivots first, in the car's own upright-z frame.
    GameObject* model = makeChild(*root, "Model");
    GameObject* car = makeChild(*model, "Car");
    car->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    // These pivots must stay ahead of "Body" and "Detail" so that they remain Car's first four
    // children.
    for (const auto& wa : wheelsAt) {
        // In Car's frame z is up and -y forward.
        GameObject* pivot = makeChild(*car, wa.n, {wa.x, -wa.z, c.wheelRadius});
        pivot->transform().setLocalEulerAngles({0.0f, 0.0f, 270.0f});
        GameObject* tyre = makeChild(*pivot, "Tyre");
        // Together with the pivot's 270 degrees about the same axis this makes a full turn, so the
        // tyre mesh lines up with Car's axes and its axle runs along x, across the car.
        tyre->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        char key[64];
        // The radius is the only size the tyre mesh depends on, so it alone makes the key; two
        // types whose radii match to two decimals would share a tyre.
        std::snprintf(key, sizeof key, "car-tyre-%.2f", c.wheelRadius);
        addMesh(*tyre, key, Finish::Rubber, [&] {
            MeshKit k;
            k.cylinder({0, 0, 0}, 0, c.wheelRadius, 0.22f, kTyre, 18);
            k.cylinder({0, 0, 0}, 0, c.wheelRadius * 0.6f, 0.24f, kRim, 12);
            for (int j = 0; j < 5; ++j) {
                // 72 degrees in radians, for five evenly spaced nuts.
                const float a = static_cast<float>(j) * 1.2566f;
                k.box({0, std::sin(a) * c.wheelRadius * 0.35f, std::cos(a) * c.wheelRadius * 0.35f}, {0.26f, 0.05f, 0.05f}, kDarkGrey);
            }
            return k.take();
        });
    }
    // Body meshes live in the root's frame: an unrotated holder under Car.
    GameObject* bodyObj = makeChild(*car, "Body");
    // Cancels Car's -90 degrees, so shapeBody can work with y up and z forward.
    bodyObj->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    MeshKit paint, trim;
    shapeBody(paint, trim, c);
    // The callback moves the mesh out of the local kit, so it can serve only one build. Later cars
    // of this type get the cached mesh by name, and their freshly shaped kit goes unused.
    addMesh(*bodyObj, "car-" + name + "-paint", Finish::Paint, [&] { return paint.take(); });
    GameObject* detail = makeChild(*car, "Detail");
    detail->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    addMesh(*detail, "car-" + name + "-trim", Finish::Glass, [&] { return trim.take(); });
    // Tints only the paint mesh. Skipped when no render system runs, as there is nothing to colour
    // then.
    if (auto* r = bodyObj->getComponent<MeshRenderer>(); r && RenderSystem::current()) r->material()->setColor("_Color", c.colours.front());

    MeshKit front, brake, reverse;
    const float hl = c.length * 0.5f, hw = c.width * 0.5f, y = c.wheelRadius + 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        // Lamp faces lie 0.01 further out than the dark lenses from shapeBody, so a lit lamp is
        // not hidden behind them.
        front.box({s * (hw - 0.25f), y - 0.05f, hl + 0.02f}, {0.36f, 0.15f, 0.03f}, kWhite);
        brake.box({s * (hw - 0.2f), y, -hl - 0.02f}, {0.31f, 0.15f, 0.03f}, kWhite);
        reverse.box({s * (hw - 0.45f), y, -hl - 0.02f}, {0.12f, 0.1f, 0.03f}, kWhite);
    }
    // All three lamps start dark, at scale 0.
    addLamp(*root, "[LIGHT_FRONT]", "car-" + name + "-front", Finish::HeadLamp, false, front);
    addLamp(*root, "[LIGHT_BRAKE]", "car-" + name + "-brake", Finish::BrakeLamp, false, brake);
    addLamp(*root, "[LIGHT_REAR]", "car-" + name + "-rear", Finish::RearLamp, false, reverse);
    addFakeShadow(*root, "car-" + name + "-shadow", hw + 0.2f, hl + 0.2f, -hl - 0.2f);

    // Headlights by the time of day, through the same component as the truck's.
    root->addComponent<VehicleLightsController>()->isTrafficCar = true;
    auto* driver = root->addComponent<TrafficSystemCar>();
    driver->rotationSpeed = 2.0f;
    driver->speedLerpTime = 1.0f;
    // Both renderers exist by now even without a render system, because addMesh adds them either
    // way; moving this above those calls would store null.
    driver->carMeshRenderer = bodyObj->getComponent<MeshRenderer>();
    driver->opacityMeshRenderer = detail->getComponent<MeshRenderer>();
    return root;
}

}  // namespace

// Gives the bare names in table order, without the kTrafficPrefix that the templates are
// registered under.
std::vector<std::string> trafficCarTypes() {
    std::vector<std::string> out;
    for (const CarType& c : carTypes()) out.emplace_back(c.name);
    return out;
}

void registerTrafficCarTemplates() {
    for (const CarType& c : carTypes())
        Templates::add(std::string(kTrafficPrefix) + c.name, [&c](World& w) { return buildCar(w, c); });
}

}  // namespace content::vehicles
