/*
 * Instantiates the truck, trailer and traffic car templates and checks the object tree that other
 * code looks up by path, tag, layer and component. Expected numbers come from the same tuning data
 * the templates are named after, so a changed tuning is followed without editing the tests. Each
 * object is destroyed and a frame run before the next one is made. The last test runs physics to
 * see a car come to rest on its wheels.
 */
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "traffic/VehicleColorPresets.h"
#include "content/vehicles/WheelAnimator.h"
#include "platform/core/Templates.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "traffic/TrafficSystemCar.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;
using namespace content;
using namespace content::vehicles;

namespace {

// Looks up a slash-separated path below the root and gives null when it is not there, so a test
// can check for absence as well as presence. The root itself must not be null.
GameObject* child(GameObject* root, const char* path) {
    Transform* t = root->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

// A missing object or one without a box collider counts as false, so the caller needs no null
// check and can also use this to assert that a sensor is absent.
bool isTriggerOn(GameObject* o, int layer) {
    auto* c = o ? o->getComponent<BoxCollider>() : nullptr;
    return c && c->isTrigger && o->layer() == layer;
}

// These names are looked up literally, brackets included, so a renamed lamp object is not found.
const char* const kLamps[] = {"[LIGHT_FRONT]", "[LIGHT_REAR]", "[LIGHT_BRAKE]", "[LIGHT_BLINK_LEFT]", "[LIGHT_BLINK_RIGHT]", "[LIGHT_EXTRA]"};

}  // namespace

// The checks that depend on a trailer compare against hasTrailer() in both directions: a tractor
// must have the part, and a truck without a trailer must not.
TEST_F(VehicleFixture, EveryTruckTemplateHasItsPartsAndComponents) {
    for (const TruckTuning& t : truckTunings()) {
        SCOPED_TRACE(std::string(t.id));
        GameObject* truck = Templates::instantiate(engine.world(), vehicles::kTruckPrefix + std::string(t.id));
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->tag(), "Vehicle");
        EXPECT_EQ(truck->layer(), shared::layers::PlayerTruck);
        ASSERT_NE(truck->getComponent<Rigidbody>(), nullptr);
        auto* vc = truck->getComponent<VehicleController>();
        ASSERT_NE(vc, nullptr);
        // The controller has to carry the id of its own template, or the truck would drive with
        // another truck's data.
        EXPECT_EQ(vc->tuningId, t.id);
        auto* joint = truck->getComponent<BallJoint>();
        EXPECT_EQ(joint != nullptr, t.hasTrailer()) << "only tractors carry the coupling joint";
        if (joint) {
            // The joint starts with the tuning's anchor; a trailer may call for a different one
            // later, before it is hitched.
            EXPECT_EQ(joint->anchor, t.hitchAnchor);
        }
        for (const char* name : {"DriverFrontPos", "NoTrailer", "CameraMenuPivot", "Cabin/CabHigh", "Cabin/CabLow",
                                 "Cabin/CabHigh/SteeringColumn/SteeringWheel", "FakeShadow", "Exhaust/ExhaustLeft",
                                 "Exhaust/ExhaustRight", "Body"})
            EXPECT_NE(child(truck, name), nullptr) << name;
        GameObject* com = child(truck, "CoM");
        ASSERT_NE(com, nullptr);
        EXPECT_EQ(com->parent(), truck) << "CoM hangs straight under the root";
        // Compared exactly, because the position is a plain copy of the tuning value and not the
        // result of a calculation.
        EXPECT_EQ(com->transform().localPosition(), t.centerOfMass);
        EXPECT_EQ(child(truck, "NoTrailer")->transform().localPosition().y, 0.0f);
        EXPECT_GE(child(truck, "CameraMenuPivot")->transform().childCount(), 1);
        EXPECT_EQ(child(truck, "TruckConnection") != nullptr, t.hasTrailer());
        for (const char* lamp : kLamps) {
            GameObject* l = child(truck, lamp);
            ASSERT_NE(l, nullptr) << lamp;
            EXPECT_EQ(l->parent(), truck) << lamp << " is a direct child";
            EXPECT_NE(l->getComponent<MeshRenderer>(), nullptr);
            // A lamp is shown or hidden by its scale, 1 or 0, while its object stays in the tree.
            // Only the extra light starts out shown.
            const float on = std::string(lamp) == "[LIGHT_EXTRA]" ? 1.0f : 0.0f;
            EXPECT_EQ(l->transform().localScale(), vec3(on)) << lamp;
        }
        // The cab exists in two versions, and the high one starts hidden by a scale of zero.
        EXPECT_EQ(child(truck, "Cabin/CabHigh")->transform().localScale(), vec3(0.0f));
        EXPECT_NE(child(truck, "Exhaust/ExhaustLeft")->getComponent<ParticleSystem>(), nullptr);
        EXPECT_TRUE(isTriggerOn(child(truck, "ParkingSensorFront"), shared::layers::Parking));
        // A tractor must not have a rear sensor of its own, since the one that counts sits at the
        // back of its trailer.
        EXPECT_EQ(isTriggerOn(child(truck, "ParkingSensorBack"), shared::layers::Parking), !t.hasTrailer())
            << "trucks without a trailer park with their own rear sensor";
        EXPECT_TRUE(isTriggerOn(child(truck, "RoadSensor"), shared::layers::RoadSensor));
        EXPECT_TRUE(isTriggerOn(child(truck, "CitySpawner"), shared::layers::Spawner));
        EXPECT_TRUE(isTriggerOn(child(truck, "MountainSpawner"), shared::layers::Spawner));
        // The boxes under Colliders are the solid body, as opposed to the sensors above. Each must
        // carry the tag and layer itself, because a contact reports the box and not the root.
        std::vector<BoxCollider*> boxes;
        child(truck, "Colliders")->getComponentsInChildren(boxes);
        ASSERT_FALSE(boxes.empty());
        for (BoxCollider* b : boxes) {
            EXPECT_FALSE(b->isTrigger);
            EXPECT_EQ(b->tag(), "Vehicle");
            EXPECT_EQ(b->gameObject().layer(), shared::layers::PlayerTruck);
        }
        // Wheels where the physics puts them.
        auto* wheels = truck->getComponent<vehicles::WheelAnimator>();
        ASSERT_NE(wheels, nullptr);
        // Two front wheels and two for each rear axle, so a truck with two rear axles has six.
        EXPECT_EQ(wheels->wheels.size(), static_cast<std::size_t>(2 + 2 * t.rearAxles));
        // The list starts with the front pair: entry 0 gives the front axle's z, and entry 1 is
        // the wheel on the +x side, half the track from the middle.
        EXPECT_NEAR(wheels->wheels[0].pivot->transform().localPosition().z, t.frontAxleZ, 1e-4f);
        EXPECT_NEAR(wheels->wheels[1].pivot->transform().localPosition().x, t.track * 0.5f, 1e-4f);
        truck->destroy();
        engine.stepFrames(1);
    }
}

// Goes at the trailers from three sides: the names the tractors ask for, the names in the coupling
// table, and the full list of trailers, whose parts are then checked.
TEST_F(VehicleFixture, EveryMissionTrailerExistsWithItsParts) {
    // The trailers the missions name are the tractors' own.
    for (const TruckTuning& t : truckTunings()) {
        const std::string name = vehicles::trailerNameFor(t.id);
        // An empty name is how a truck without a trailer is reported, so it must never be used to
        // build a template path.
        EXPECT_EQ(name.empty(), !t.hasTrailer());
        if (!name.empty()) {
            EXPECT_TRUE(Templates::has(vehicles::kTrailerPrefix + name)) << name;
        }
    }
    // The same seven names as in the coupling table of the coupling test; a trailer missing here
    // would leave its anchor entry without a use.
    for (const char* coupled : {"TrailerKEEWOODW900", "TrailerPEPERBELT386", "TrailerVOLTOVN", "TrailerLINEFREIGHTERXL",
                                "TrailerKEEWOODT680", "TrailerLONGFASTARRACE", "TrailerLONGFASTARCARGO"})
        EXPECT_TRUE(Templates::has(vehicles::kTrailerPrefix + std::string(coupled))) << coupled;
    for (const std::string& name : vehicles::trailerNames()) {
        SCOPED_TRACE(name);
        GameObject* trailer = Templates::instantiate(engine.world(), vehicles::kTrailerPrefix + name);
        ASSERT_NE(trailer, nullptr);
        EXPECT_EQ(trailer->tag(), "Vehicle");
        ASSERT_NE(trailer->getComponent<Rigidbody>(), nullptr);
        auto* tc = trailer->getComponent<TrailerController>();
        ASSERT_NE(tc, nullptr);
        EXPECT_EQ(tc->tuning.name, name);
        for (const char* lamp : {"[LIGHT_REAR]", "[LIGHT_BRAKE]", "[LIGHT_BLINK_LEFT]", "[LIGHT_BLINK_RIGHT]"}) {
            GameObject* l = child(trailer, lamp);
            ASSERT_NE(l, nullptr) << lamp;
            EXPECT_EQ(l->parent(), trailer);
        }
        // A trailer has lamps at the rear only, so the lookup must give null.
        EXPECT_EQ(child(trailer, "[LIGHT_FRONT]"), nullptr);
        EXPECT_TRUE(isTriggerOn(child(trailer, "ParkingSensorBack"), shared::layers::Parking));
        GameObject* kingpin = child(trailer, "Kingpin");
        ASSERT_NE(kingpin, nullptr);
        // The kingpin lies behind the trailer's root by the setback. Hitching and the rear camera
        // distance both rest on this sign, as forward is +z.
        EXPECT_EQ(kingpin->transform().localPosition(), vec3(0, tc->tuning.kingpinHeight, -tc->tuning.kingpinSetback));
        // Passes when the trailer has a Cargo or a Body child, or both; it fails only when neither
        // is there.
        EXPECT_NE(child(trailer, "Cargo") != nullptr || child(trailer, "Body") != nullptr, false);
        trailer->destroy();
        engine.stepFrames(1);
    }
}

// Traffic cars have a layer and a structure of their own, so none of the truck checks cover them.
TEST_F(VehicleFixture, TrafficCarsFollowTheCarStructure) {
    const auto paths = vehicles::trafficCarPaths();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GE(paths.size(), 5u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        GameObject* car = Templates::instantiate(engine.world(), path);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->tag(), "Vehicle");
        EXPECT_EQ(car->layer(), shared::layers::Traffic);
        ASSERT_NE(car->getComponent<Rigidbody>(), nullptr);
        auto* presets = car->getComponent<VehicleColorPresets>();
        ASSERT_NE(presets, nullptr);
        // A car needs several colours to choose from, or traffic of one model would look all the
        // same.
        EXPECT_GE(presets->PresetColors.size(), 4u);
        ASSERT_NE(child(car, "Triggers/FrontSensor"), nullptr);
        GameObject* lane = child(car, "Triggers/LaneChangeSensor");
        ASSERT_NE(lane, nullptr);
        // Always on: it spans both sides (switching it would rebuild the driving body).
        EXPECT_TRUE(lane->activeSelf());
        EXPECT_NE(car->getComponent<TrafficSystemCar>(), nullptr);
        GameObject* body = child(car, "Colliders/Body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->tag(), "Vehicle") << "sensors know the car by the root two levels above";
        std::vector<WheelCollider*> wheels;
        child(car, "Colliders")->getComponentsInChildren(wheels, true);
        EXPECT_EQ(wheels.size(), 4u);
        Transform* carModel = car->transform().find("Model/Car");
        ASSERT_NE(carModel, nullptr);
        ASSERT_GE(carModel->childCount(), 4);
        // The first four children of the model must be the wheel pivots, in the same order as the
        // wheel colliders, because the two are matched by index. The body has to come after them.
        for (int i = 0; i < 4; ++i) {
            Transform* pivot = carModel->child(i);
            ASSERT_GE(pivot->childCount(), 1);
            // Straight ahead (270 degrees) the tyre's spin axis lies across the car and the
            // pivot's x axis points forward.
            EXPECT_NEAR(glm::dot(pivot->child(0)->right(), car->transform().right()), 1.0f, 1e-4f) << i;
            EXPECT_NEAR(glm::dot(pivot->right(), car->transform().forward()), 1.0f, 1e-4f) << i;
            // The car stands at height 0 as instantiated, so a pivot one wheel radius up puts the
            // tyre's lowest point on the ground.
            EXPECT_NEAR(pivot->position().y, wheels[static_cast<std::size_t>(i)]->settings.radius, 1e-4f);
        }
        EXPECT_NE(child(car, "Model/Car/Body")->getComponent<MeshRenderer>(), nullptr);
        for (const char* lamp : {"[LIGHT_FRONT]", "[LIGHT_BRAKE]"}) EXPECT_NE(child(car, lamp), nullptr) << lamp;
        car->destroy();
        engine.stepFrames(1);
    }
}

// Needs no scene: a flat square of 40 by 40 m is the whole world.
TEST_F(VehicleFixture, TrafficCarSettlesOnItsWheels) {
    GameObject* ground = engine.world().createObject("Road");
    ground->setTag("Road");
    auto mesh = std::make_shared<MeshShape>();
    mesh->vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // The order of the corners makes both triangles face up. The first one's edges, (40, 0, 40)
    // and (40, 0, 0), have a cross product along +y.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    ground->addComponent<MeshCollider>()->mesh = mesh;
    GameObject* car = Templates::instantiate(engine.world(), vehicles::kTrafficPrefix + std::string("Sedan"));
    // Starts 10 cm above the ground, so that the wheels have to catch the car.
    car->transform().setPosition({0, 0.1f, 0});
    engine.stepSeconds(3.0);
    // The origin is level with the bottom of the tyres, so a car held up properly rests near 0;
    // the 8 cm leave room for the suspension to give.
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.08f) << "wheel centres at their radius at rest";
    // Above 0.99 the car leans by less than about 8 degrees.
    EXPECT_GT(car->transform().up().y, 0.99f);
}
