/*
 * Runs rigidbodies, colliders, triggers, a joint and a vehicle through a stepped engine and checks
 * what physics makes of them. A test builds objects in the fixture's world, moves transforms or
 * changes the hierarchy, and steps the engine so that physics can take up the change before the
 * result is read. Trigger results come from a TriggerLog on the same object as the collider, the
 * rest from raycasts and the components themselves. Tests that run independent cases in one world
 * clean up after each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

// Events are kept in order and name the object of the other collider, which may be a child of the
// body's object. Stays are only counted, because their number depends on how many steps ran.
struct TriggerLog : Component {
    std::vector<std::string> events;
    void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
    int stays = 0;
    void onTriggerStay(Collider&) override { ++stays; }
};

struct ScenePhysics : ::testing::Test {
    Engine engine;
    // Declared after the engine it refers to, so it is built after it and destroyed before it.
    PhysicsSystem physics{engine};
    ScenePhysics() {
        engine.world().createScene("Test", 0);
        // 50 physics steps per simulated second, so stepSeconds(20.0) covers about 1000 of them.
        engine.time().fixedDeltaTime = 0.02f;
    }
    // A flat road mesh, as the tiles carry.
    GameObject* road(float halfWidth = 20.0f, float length = 2000.0f) {
        GameObject* r = engine.world().createObject("Road");
        r->setTag("Road");
        auto mesh = std::make_shared<MeshShape>();
        mesh->vertices = {{-halfWidth, 0, -50}, {halfWidth, 0, -50}, {halfWidth, 0, length}, {-halfWidth, 0, length}};
        // Both triangles are wound to face up: for the first, the cross product of edge 0 to 2
        // with edge 0 to 1 points along +y. Swapping two indices would turn that triangle's face
        // down.
        mesh->indices = {0, 2, 1, 0, 3, 2};
        r->addComponent<MeshCollider>()->mesh = mesh;
        return r;
    }
    // Without a body the box is a static collider and the kinematic argument has no effect. With
    // one it is kinematic by default, so it stays where the test puts it instead of falling.
    GameObject* box(const char* name, vec3 at, bool trigger, bool body, bool kinematic = true) {
        GameObject* o = engine.world().createObject(name);
        o->transform().setPosition(at);
        auto* c = o->addComponent<BoxCollider>();
        c->isTrigger = trigger;
        if (body) {
            auto* rb = o->addComponent<Rigidbody>();
            rb->setKinematic(kinematic);
        }
        return o;
    }
};

}  // namespace

TEST_F(ScenePhysics, TriggersReportToBothSidesAndStopWhenDisabled) {
    GameObject* zone = box("Zone", {0, 0, 0}, true, false);
    auto* zoneLog = zone->addComponent<TriggerLog>();
    GameObject* mover = box("Mover", {0, 0, -5}, true, true);
    auto* moverLog = mover->addComponent<TriggerLog>();
    engine.stepFrames(3);
    // The mover is still 5 units short of the zone, so an event here would be a false overlap.
    EXPECT_TRUE(zoneLog->events.empty());
    mover->transform().setPosition({0, 0, 0});
    engine.stepFrames(3);
    // The whole log is compared, so a repeated enter during the three frames would fail. The
    // lasting overlap may only show up as stays.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Mover"}));
    EXPECT_EQ(moverLog->events, (std::vector<std::string>{"enter Zone"}));
    EXPECT_GT(zoneLog->stays, 0);
    // Nothing moves here: the overlap has to end because the collider is switched off, and the
    // zone must still hear of the exit.
    zone->getComponent<BoxCollider>()->setEnabled(false);
    engine.stepFrames(3);
    EXPECT_EQ(zoneLog->events.back(), "exit Mover") << "a disabled trigger lets go of what it held";
    const auto count = zoneLog->events.size();
    // The exit was already reported, so moving the mover out of the disabled zone must not report
    // it again.
    mover->transform().setPosition({0, 0, 8});
    engine.stepFrames(3);
    EXPECT_EQ(zoneLog->events.size(), count);
}

TEST_F(ScenePhysics, KinematicChildRidesWithItsParentUntilReleased) {
    GameObject* truck = box("Truck", {0, 5, 0}, false, true, true);
    GameObject* trailer = box("Trailer", {0, 5, -10}, false, true, true);
    trailer->transform().setParent(&truck->transform());
    engine.stepFrames(2);
    truck->transform().setPosition({0, 5, 30});
    engine.stepFrames(2);
    // The trailer hangs 10 behind the truck, so with the truck at 30 it belongs at 30 - 10 = 20.
    // The position is read from the body, not the transform, to show that physics followed the
    // parent.
    EXPECT_NEAR(trailer->getComponent<Rigidbody>()->position().z, 20.0f, 1e-3f);
    // The fall below is measured from height 5, so letting go of the parent must keep the
    // trailer's world position.
    trailer->transform().setParent(nullptr);
    trailer->getComponent<Rigidbody>()->setKinematic(false);
    engine.stepSeconds(0.5);
    EXPECT_LT(trailer->transform().position().y, 5.0f) << "a released trailer falls";
}

TEST_F(ScenePhysics, RaycastFindsTheRoadCollider) {
    road();
    engine.stepFrames(1);
    auto hit = physics.raycast({0, 10, 3}, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(hit);
    ASSERT_NE(hit->collider, nullptr);
    EXPECT_TRUE(hit->collider->compareTag("Road"));
    // The ray starts at height 10 straight above the road at height 0. The same ray pointed
    // upwards must find nothing.
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_FALSE(physics.raycast({0, 10, 3}, {0, 1, 0}, 50.0f));
}

TEST_F(ScenePhysics, TruckAndTrailerDriveOnTheRoadHitched) {
    road();
    const TruckTuning* tuning = findTruckTuning("peperbelt386");
    ASSERT_TRUE(tuning);
    GameObject* truck = engine.world().createObject("Truck");
    truck->transform().setPosition({0, 0.4f, 0});
    auto* chassis = truck->addComponent<BoxCollider>();
    chassis->size = {2.5f, tuning->height - 0.8f, tuning->length};
    // The box's underside is 0.8 above the truck's origin and its top at the tuned height: a
    // height of 3.8 gives a size of 3 and a centre at 2.3, so it spans 0.8 to 3.8. In z it runs
    // backwards from the origin, which is the truck's front.
    chassis->center = {0, 0.8f + (tuning->height - 0.8f) * 0.5f, -tuning->length * 0.5f};
    truck->addComponent<Rigidbody>();
    auto* vehicle = truck->addComponent<VehicleController>();

    GameObject* trailer = engine.world().createObject("Trailer");
    auto* trailerCtl = trailer->addComponent<TrailerController>();
    const TrailerTuning& t = tuning->trailer;
    trailerCtl->tuning = t;
    const vec3 kingpin{0, t.kingpinHeight, -t.kingpinSetback};
    // Puts the kingpin exactly on the truck's hitch: trailer position + kingpin = truck position +
    // hitch anchor. This plain sum holds because neither object is rotated. The joint therefore
    // starts with no gap to pull shut.
    trailer->transform().setPosition(truck->transform().position() + tuning->hitchAnchor - kingpin);
    auto* body = trailer->addComponent<BoxCollider>();
    body->size = {2.5f, t.height - t.kingpinHeight, t.length};
    // As with the chassis, the centre is half the box above its underside, which here is at
    // kingpin height.
    body->center = {0, t.kingpinHeight + (t.height - t.kingpinHeight) * 0.5f, -t.length * 0.5f};
    auto* trailerRb = trailer->addComponent<Rigidbody>();
    auto* joint = truck->addComponent<BallJoint>();
    joint->anchor = tuning->hitchAnchor;
    joint->setConnectedBody(trailerRb);

    // One second without throttle lets the truck and trailer settle on the road first.
    engine.stepSeconds(1.0);
    vehicle->setInputs({.throttle = 1.0f});
    engine.stepSeconds(20.0);
    EXPECT_GT(truck->transform().position().z, 100.0f);
    EXPECT_GT(vehicle->speed(), 15.0f);
    EXPECT_LT(joint->separation(), 0.05f);
    // The y part of the up vector is the cosine of the tilt, so 0.95 allows about 18 degrees.
    EXPECT_GT(truck->transform().up().y, 0.95f) << "upright";
    // The test never hands the trailer to the vehicle. It has to be found through what was set up
    // above, where the joint is the only link between the two.
    EXPECT_EQ(vehicle->trailer(), trailerCtl);
    vehicle->setInputs({.brake = 1.0f});
    engine.stepSeconds(10.0);
    EXPECT_NEAR(vehicle->speed(), 0.0f, 0.2f);
}

// The bay reaches from z -5 to 5 and the sensors sit 3 ahead of and 3 behind the truck. With the
// truck at -6 they are at -3 and -9, so only the front one is in. At 4 they are at 7 and 1, so
// only the back one is.
TEST_F(ScenePhysics, TwoSensorsOnOneBodyAreToldApart) {
    GameObject* bay = box("Bay", {0, 0, 0}, true, false);
    bay->getComponent<BoxCollider>()->size = {10, 4, 10};
    auto* bayLog = bay->addComponent<TriggerLog>();
    GameObject* truck = engine.world().createObject("Truck");
    truck->transform().setPosition({0, 0, -20});
    truck->addComponent<Rigidbody>()->setKinematic(true);
    // A sensor gets a collider but no body of its own, so both belong to the truck's. Events must
    // still name the sensor and reach only the log beside it.
    auto sensor = [&](const char* name, float z) {
        GameObject* s = engine.world().createObject(name, &truck->transform());
        s->transform().setLocalPosition({0, 0, z});
        s->addComponent<BoxCollider>()->isTrigger = true;
        return s->addComponent<TriggerLog>();
    };
    TriggerLog* front = sensor("Front", 3.0f);
    TriggerLog* back = sensor("Back", -3.0f);
    // The logs are not cleared between steps, so each row lists everything logged up to that
    // point.
    struct Step { float truckZ; std::vector<std::string> bay, front, back; };
    const Step steps[] = {
        {-20, {}, {}, {}},
        {-6, {"enter Front"}, {"enter Bay"}, {}},
        {0, {"enter Front", "enter Back"}, {"enter Bay"}, {"enter Bay"}},
        {4, {"enter Front", "enter Back", "exit Front"}, {"enter Bay", "exit Bay"}, {"enter Bay"}},
    };
    for (const Step& s : steps) {
        truck->transform().setPosition({0, 0, s.truckZ});
        engine.stepFrames(3);
        EXPECT_EQ(bayLog->events, s.bay) << "truck at z " << s.truckZ;
        EXPECT_EQ(front->events, s.front) << "truck at z " << s.truckZ;
        EXPECT_EQ(back->events, s.back) << "truck at z " << s.truckZ;
    }
}

// Front starts inside the bay and stays there. Comparing its whole log at the end rules out an
// extra exit and enter when the body takes in another collider.
TEST_F(ScenePhysics, SensorKeepsItsOverlapWhileItsBodyIsRebuilt) {
    GameObject* bay = box("Bay", {0, 0, 0}, true, false);
    bay->getComponent<BoxCollider>()->size = {10, 4, 10};
    GameObject* truck = engine.world().createObject("Truck");
    truck->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* front = engine.world().createObject("Front", &truck->transform());
    front->addComponent<BoxCollider>()->isTrigger = true;
    auto* log = front->addComponent<TriggerLog>();
    engine.stepFrames(3);
    ASSERT_EQ(log->events, (std::vector<std::string>{"enter Bay"}));
    // A second sensor joins the body: the first one never left the bay.
    GameObject* back = engine.world().createObject("Back", &truck->transform());
    // Still within the bay, which reaches to -5, so the new sensor brings its own overlap to the
    // same body.
    back->transform().setLocalPosition({0, 0, -2});
    back->addComponent<BoxCollider>()->isTrigger = true;
    engine.stepFrames(3);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Bay"}));
}

TEST_F(ScenePhysics, ColliderFindsItsOwningBodyAfterEachChange) {
    // The change returns the body it made so that the test can compare pointers. In the destroyed
    // case that pointer is only compared, never followed.
    struct Case { const char* what; std::function<Rigidbody*(GameObject& parent, GameObject& child)> change; bool owned; };
    const Case cases[] = {
        {"static until a body is added above",
         [](GameObject& p, GameObject&) { return p.addComponent<Rigidbody>(); }, true},
        {"a disabled body lets go",
         [](GameObject& p, GameObject&) { auto* rb = p.addComponent<Rigidbody>(); rb->setEnabled(false); return rb; }, false},
        {"a destroyed body lets go",
         [](GameObject& p, GameObject&) { auto* rb = p.addComponent<Rigidbody>(); p.world().destroy(rb); return rb; }, false},
        {"moved out from under the body",
         [](GameObject& p, GameObject& c) { auto* rb = p.addComponent<Rigidbody>(); c.transform().setParent(nullptr); return rb; },
         false},
    };
    for (const Case& c : cases) {
        GameObject* parent = engine.world().createObject("Parent");
        GameObject* child = engine.world().createObject("Child", &parent->transform());
        auto* collider = child->addComponent<BoxCollider>();
        // The collider is taken up as a static one first, so every case changes a running collider
        // and not one that was just created.
        engine.stepFrames(2);
        ASSERT_EQ(collider->attachedRigidbody(), nullptr) << c.what;
        Rigidbody* rb = c.change(*parent, *child);
        // Read before any step: the answer has to follow the change at once. The check after the
        // step then also demands null, not just some other body, when the collider is not owned.
        EXPECT_EQ(collider->attachedRigidbody() == rb, c.owned) << c.what;
        engine.stepFrames(2);
        EXPECT_EQ(collider->attachedRigidbody(), c.owned ? rb : nullptr) << c.what << ", after a step";
        parent->destroy();
        // The last case took the child out from under the parent, so destroying the parent alone
        // would leave it in the world.
        child->destroy();
        engine.stepFrames(1);
    }
}

// Cab and Box lie at the same place under one body, yet the zone may report the body only once, by
// the first collider added. When that one is gone, the next visit must be reported as Box.
TEST_F(ScenePhysics, BodyIsReportedByItsFirstSolidColliderAfterEachChange) {
    struct Case { const char* what; std::function<void(GameObject& cab)> change; };
    const Case cases[] = {
        {"the first one destroyed", [](GameObject& cab) { cab.destroy(); }},
        {"the first one deactivated", [](GameObject& cab) { cab.setActive(false); }},
    };
    GameObject* zone = box("Zone", {0, 0, 0}, true, false);
    zone->getComponent<BoxCollider>()->size = {10, 4, 10};
    auto* log = zone->addComponent<TriggerLog>();
    for (const Case& c : cases) {
        GameObject* truck = engine.world().createObject("Truck");
        truck->transform().setPosition({0, 0, -30});
        truck->addComponent<Rigidbody>()->setKinematic(true);
        GameObject* cab = engine.world().createObject("Cab", &truck->transform());
        cab->addComponent<BoxCollider>();
        engine.world().createObject("Box", &truck->transform())->addComponent<BoxCollider>();
        // One log serves both cases, and a case ends by destroying its truck inside the zone.
        // Clearing here drops whatever that logged.
        log->events.clear();
        truck->transform().setPosition({0, 0, 0});
        engine.stepFrames(3);
        truck->transform().setPosition({0, 0, -30});
        engine.stepFrames(3);
        // Made while the truck is away from the zone, so the change itself cannot add an exit or
        // enter to the expected three events.
        c.change(*cab);
        engine.stepFrames(1);
        truck->transform().setPosition({0, 0, 0});
        engine.stepFrames(3);
        EXPECT_EQ(log->events, (std::vector<std::string>{"enter Cab", "exit Cab", "enter Box"})) << c.what;
        truck->destroy();
        engine.stepFrames(1);
    }
}

// The slab has no body, so its transform is the only thing that moves it. At rest its top is at
// 0.5 and a ray from height 10 travels 9.5. Scaled by 3 in y the top is at 1.5 and the ray travels
// 8.5.
TEST_F(ScenePhysics, StaticColliderFollowsItsObjectHoweverItMoves) {
    struct Case { const char* what; std::function<void(Transform& ground, Transform& slab)> move; float x, top; };
    const Case cases[] = {
        {"moved itself", [](Transform&, Transform& slab) { slab.setPosition({10, 0, 0}); }, 10.0f, 0.5f},
        {"moved by its parent", [](Transform& ground, Transform&) { ground.setPosition({10, 0, 0}); }, 10.0f, 0.5f},
        {"moved again after its pose was read",
         [](Transform&, Transform& slab) {
             // Reading the pose between two moves must not make the second one go unnoticed.
             // Physics has to end up at 10, not 5.
             slab.setPosition({5, 0, 0});
             (void)slab.position();
             slab.setPosition({10, 0, 0});
         },
         10.0f, 0.5f},
        {"scaled by its parent", [](Transform& ground, Transform&) { ground.setLocalScale({1, 3, 1}); }, 0.0f, 1.5f},
    };
    Transform& ground = engine.world().createObject("Ground")->transform();
    GameObject* slab = engine.world().createObject("Slab", &ground);
    slab->addComponent<BoxCollider>()->size = {4, 1, 4};
    engine.stepFrames(2);
    auto distanceAt = [&](float x) {
        auto hit = physics.raycast({x, 10, 0}, {0, -1, 0}, 50.0f);
        // A miss gives -1, which no real distance can be.
        return hit ? hit->distance : -1.0f;
    };
    for (const Case& c : cases) {
        c.move(ground, slab->transform());
        engine.stepFrames(2);  // at least one physics step
        EXPECT_NEAR(distanceAt(c.x), 10.0f - c.top, 1e-3f) << c.what;
        // A slab moved to 10 covers x 8 to 12, so nothing may remain at the old place. The scaled
        // slab never leaves x 0, so the check does not apply to it.
        if (c.x != 0.0f) {
            EXPECT_EQ(distanceAt(0.0f), -1.0f) << c.what;
        }
        ground.setPosition({0, 0, 0});
        ground.setLocalScale({1, 1, 1});
        // Parent and slab are both reset, whichever of them the case moved, so the next case
        // starts from the same pose.
        slab->transform().setLocalPosition({0, 0, 0});
        engine.stepFrames(2);
        EXPECT_NEAR(distanceAt(0.0f), 9.5f, 1e-3f) << c.what << ", back";
    }
}
