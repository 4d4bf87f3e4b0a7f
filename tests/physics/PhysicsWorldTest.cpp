/*
 * Drives the physics world through its public calls and checks the poses, ray hits, contacts and
 * trigger events that come back. A typical test creates bodies and triggers, moves them by pose or
 * velocity, calls step, then drains the events of that step into a vector and compares phases by
 * user id. The later tests record the trigger events of a long scripted scene step by step and run
 * that scene twice, once toggling a trigger before every step, and require both recordings to
 * match. The expected numbers rest on a fixed step of 0.02 s, so 50 steps are one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// The half extents of 0.5 make a 1 m cube, so a box lying on the floor at y 0 has its centre at
// 0.5. A mass of 0 gives a static body, and the id is what events and ray hits are later matched
// on.
BodyHandle addBox(PhysicsWorld& w, glm::vec3 at, float mass = 1.0f, bool kinematic = false, std::uint64_t id = 0) {
    BodyDesc d;
    d.colliders.push_back(CollisionShape::box(glm::vec3(0.5f)));
    d.mass = mass;
    d.kinematic = kinematic;
    d.pose.position = at;
    d.userId = id;
    d.tag = "Box";
    return w.createBody(d);
}

// The floor is static through its mass of 0 and sits on layer 3, which the ray mask and the layer
// matrix test both name by number. The index order makes both triangles face up: for 0, 2, 1 the
// edges (0, 0, 100) and (100, 0, 0) have a cross product along +y.
BodyHandle addFloor(PhysicsWorld& w) {
    BodyDesc d;
    d.mass = 0.0f;
    d.tag = "Road";
    d.layer = 3;
    d.colliders.push_back(CollisionShape::triangleMesh({{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}},
                                                 {0, 2, 1, 1, 2, 3}));
    return w.createBody(d);
}

// The half extents of 1 make a 2 m cube, twice the size of the box from addBox. Tests that place
// sensors by distance depend on this: two sensors 1.8 m apart overlap by 0.2 m.
TriggerHandle addSensor(PhysicsWorld& w, glm::vec3 at, std::uint64_t id, bool ground = false) {
    TriggerDesc t;
    t.collider = CollisionShape::box(glm::vec3(1.0f));
    t.pose.position = at;
    t.userId = id;
    t.detectsGroundPlane = ground;
    return w.createTrigger(t);
}

// Looks for the id on both sides of an event, because in a pair of triggers either one may be the
// reporting side. The phases keep the order of the events, and those of several partners of the
// same id would be mixed, so a test using this gives the id one partner at a time.
std::vector<OverlapPhase> phasesFor(const std::vector<TriggerEvent>& events, std::uint64_t otherId) {
    std::vector<OverlapPhase> out;
    for (const auto& e : events)
        if (e.otherUserId == otherId || e.triggerUserId == otherId) out.push_back(e.phase);
    return out;
}

}  // namespace

TEST(PhysicsWorld, StaleBodyHandleReadsAsAbsent) {
    PhysicsWorld w;
    const BodyHandle a = addBox(w, {0, 5, 0});
    w.destroyBody(a);
    // Created right after the destroy so that it takes over the freed slot; the old handle must
    // then fail although its index is in use again.
    const BodyHandle b = addBox(w, {0, 5, 0});
    EXPECT_FALSE(w.exists(a));
    EXPECT_TRUE(w.exists(b));
    EXPECT_EQ(a.index, b.index) << "slot reused, generation must tell them apart";
}

TEST(PhysicsWorld, DynamicBoxFallsAndRestsOnMesh) {
    PhysicsWorld w;
    addFloor(w);
    const BodyHandle box = addBox(w, {0, 3, 0});
    // 150 steps are 3 s, while the 2.5 m fall takes about 0.7 s, which leaves the box time to
    // settle.
    for (int i = 0; i < 150; ++i) w.step();
    EXPECT_NEAR(w.pose(box).position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, GravitySwitchAndKinematicBodyStayPut) {
    PhysicsWorld w;
    const BodyHandle floating = addBox(w, {0, 5, 0});
    const BodyHandle kinematic = addBox(w, {3, 5, 0}, 1.0f, true);
    w.setUseGravity(floating, false);
    for (int i = 0; i < 50; ++i) w.step();
    EXPECT_NEAR(w.pose(floating).position.y, 5.0f, 1e-4f);
    EXPECT_NEAR(w.pose(kinematic).position.y, 5.0f, 1e-4f);
    // The body hung still as a kinematic one; once dynamic it must start to fall. One second of
    // free fall is about 4.9 m, so a limit of 4 from a start at 5 is passed with plenty to spare.
    w.setKinematic(kinematic, false);
    for (int i = 0; i < 50; ++i) w.step();
    EXPECT_LT(w.pose(kinematic).position.y, 4.0f);
}

TEST(PhysicsWorld, TeleportKeepsVelocity) {
    PhysicsWorld w;
    const BodyHandle b = addBox(w, {0, 0, 0});
    w.setUseGravity(b, false);
    w.setVelocity(b, {3, 0, 0});
    // The quaternion is written with w first, so {1, 0, 0, 0} is no rotation; the same holds for
    // the poses in the tests below.
    w.setPose(b, {{100, 0, 0}, {1, 0, 0, 0}});
    EXPECT_FLOAT_EQ(w.velocity(b).x, 3.0f);
    w.step();
    // One step of 0.02 s at 3 m/s adds 0.06 m to the new position, which shows that the velocity
    // survived the teleport and is still used.
    EXPECT_NEAR(w.pose(b).position.x, 100.06f, 1e-3f);
}

TEST(PhysicsWorld, CentreOfMassOffsetKeepsPoseAndRotationLocksHold) {
    PhysicsWorld w;
    BodyDesc d;
    d.colliders.push_back(CollisionShape::box(glm::vec3(0.5f)));
    // The offset is in the body's own space. With no rotation the world centre is (1, 2, 3) + (0,
    // -0.3, 0.2) = (1, 1.7, 3.2), while the pose must go on naming the body's origin and not that
    // centre.
    d.centerOfMass = {0, -0.3f, 0.2f};
    d.pose.position = {1, 2, 3};
    d.useGravity = false;
    const BodyHandle b = w.createBody(d);
    EXPECT_NEAR(glm::length(w.pose(b).position - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(w.centerOfMassWorld(b) - glm::vec3(1, 1.7f, 3.2f)), 0.0f, 1e-5f);
    // Locks x and z and leaves y free. The spin set next has all three parts, so the step must
    // clear two of them and keep the third.
    w.setRotationLocks(b, true, false, true);
    w.setAngularVelocity(b, {1, 1, 1});
    w.step();
    const glm::vec3 av = w.angularVelocity(b);
    EXPECT_FLOAT_EQ(av.x, 0.0f);
    EXPECT_FLOAT_EQ(av.z, 0.0f);
    EXPECT_GT(av.y, 0.5f);
}

TEST(PhysicsWorld, InterpolatedRenderPoseLiesBetweenSteps) {
    PhysicsWorld w;
    const BodyHandle b = addBox(w, {0, 0, 0});
    w.setUseGravity(b, false);
    w.setInterpolation(b, Interpolation::Interpolate);
    w.setVelocity(b, {1, 0, 0});
    // 0.05 s holds two whole steps of 0.02 s and leaves 0.01 s over, half a step. The render pose
    // is then half way from x 0.02 to x 0.04.
    EXPECT_EQ(w.advance(0.05f), 2);
    const float x = w.renderPose(b).position.x;
    EXPECT_NEAR(x, 0.03f, 1e-3f) << "half way between the steps at 0.02 and 0.04";
}

TEST(PhysicsWorld, RaycastReportsClosestHitAndHonoursLayerMask) {
    PhysicsWorld w;
    const BodyHandle floor = addFloor(w);
    const BodyHandle box = addBox(w, {0, 2, 0}, 1.0f, true, 77);
    auto hit = w.raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, box);
    EXPECT_EQ(hit->userId, 77u);
    EXPECT_EQ(hit->tag, "Box");
    // The box top is at 2 + 0.5 = 2.5, so the ray from y 10 meets it after 7.5 m, before the
    // floor.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // The mask has one bit per layer. Bit 3 is the floor's layer, so the ray passes through the
    // box, which was left on its default layer, and reaches the road.
    hit = w.raycast({0, 10, 0}, {0, -1, 0}, 20.0f, 1u << 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, floor);
    EXPECT_EQ(hit->tag, "Road");
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    // A 5 m ray from y 10 ends at y 5, above the box, so running out of length must give no hit.
    EXPECT_FALSE(w.raycast({0, 10, 0}, {0, -1, 0}, 5.0f));
}

TEST(PhysicsWorld, LayerMatrixStopsCollisions) {
    PhysicsWorld w;
    addFloor(w);
    BodyDesc d;
    d.colliders.push_back(CollisionShape::sphere(0.5f));
    d.pose.position = {0, 2, 0};
    d.layer = 5;
    const BodyHandle ghost = w.createBody(d);
    // The pair of layers is switched off after both bodies exist, so the setting has to act on
    // bodies already in the world. In 60 steps, 1.2 s, the sphere falls about 7 m and ends far
    // below the floor.
    w.setLayersCollide(5, 3, false);
    for (int i = 0; i < 60; ++i) w.step();
    EXPECT_LT(w.pose(ghost).position.y, -1.0f);
}

TEST(PhysicsWorld, ContactReportsRelativeVelocity) {
    PhysicsWorld w;
    addFloor(w);
    const BodyHandle box = addBox(w, {0, 3, 0}, 10.0f, false, 9);
    std::vector<ContactEvent> events, all;
    for (int i = 0; i < 60; ++i) {
        w.step();
        // Draining replaces what the vector held, so each step's events are gathered in a second
        // one. Impact comes after about 0.7 s, near step 36 of 60, which leaves steps for the Stay
        // phase.
        w.drainContactEvents(events);
        all.insert(all.end(), events.begin(), events.end());
    }
    auto enter = std::find_if(all.begin(), all.end(), [](const ContactEvent& e) { return e.phase == OverlapPhase::Enter; });
    ASSERT_NE(enter, all.end());
    EXPECT_TRUE(enter->a == box || enter->b == box);
    // Dropped from 2.5 m: about 7 m/s on impact.
    EXPECT_NEAR(glm::length(enter->relativeVelocity), 7.0f, 0.8f);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const ContactEvent& e) { return e.phase == OverlapPhase::Stay; }));
}

TEST(PhysicsWorld, TriggerReportsEnterStayExitForBodiesAndTriggers) {
    PhysicsWorld w;
    w.createGroundPlane(0.0f);
    const TriggerHandle sensor = addSensor(w, {0, 3, 0}, 100);
    const BodyHandle mover = addBox(w, {-5, 3, 0}, 1.0f, true, 1);
    const TriggerHandle probe = addSensor(w, {5, 3, 0}, 2);
    std::vector<TriggerEvent> events;
    auto stepAndDrain = [&] {
        w.step();
        w.drainTriggerEvents(events);
    };
    stepAndDrain();
    EXPECT_TRUE(events.empty()) << "the ground plane is ignored and nothing overlaps yet";

    w.setPose(mover, {{0, 3, 0}, {1, 0, 0, 0}});
    // At x 1.8 the probe spans 0.8 to 2.8. It overlaps the sensor, which ends at 1, but not the
    // mover, which ends at 0.5; the mover's id therefore appears only in its events with the
    // sensor.
    w.setTriggerPose(probe, {{1.8f, 3, 0}, {1, 0, 0, 0}});
    stepAndDrain();
    EXPECT_EQ(phasesFor(events, 1), (std::vector<OverlapPhase>{OverlapPhase::Enter, OverlapPhase::Stay}))
        << "a new overlap also stays in its first step";
    auto pair = std::find_if(events.begin(), events.end(), [](const TriggerEvent& e) { return e.otherIsTrigger; });
    ASSERT_NE(pair, events.end()) << "trigger against trigger";
    // A pair of triggers is expected with the sensor, which was created first, on the reporting
    // side.
    EXPECT_EQ(pair->trigger, sensor);
    EXPECT_EQ(pair->otherTrigger, probe);
    stepAndDrain();
    EXPECT_EQ(phasesFor(events, 1), std::vector<OverlapPhase>{OverlapPhase::Stay});

    w.setPose(mover, {{-5, 3, 0}, {1, 0, 0, 0}});
    stepAndDrain();
    // The step after the mover has left gives Exit alone, with no last Stay before it, while the
    // probe that did not move goes on staying.
    EXPECT_EQ(phasesFor(events, 1), std::vector<OverlapPhase>{OverlapPhase::Exit});
    EXPECT_EQ(phasesFor(events, 2), std::vector<OverlapPhase>{OverlapPhase::Stay});
}

TEST(PhysicsWorld, TwoSensorsOnOneBodyAreToldApart) {
    PhysicsWorld w;
    TriggerDesc bay;
    bay.collider = CollisionShape::box({3, 1, 3});
    bay.userId = 100;
    const TriggerHandle bayHandle = w.createTrigger(bay);
    const BodyHandle truck = addBox(w, {0, 0, -10}, 1.0f, true, 1);
    // The position is relative to the truck, since the trigger is created on that body. Moving the
    // truck is then enough to move both sensors, and the loop below never sets a trigger pose.
    auto sensor = [&](float z, std::uint64_t id) {
        TriggerDesc t;
        t.collider = CollisionShape::box(glm::vec3(0.5f));
        t.pose.position = {0, 0, z};
        t.userId = id;
        return w.createTrigger(t, truck);
    };
    const TriggerHandle front = sensor(2.0f, 11);
    const TriggerHandle back = sensor(-2.0f, 12);
    using P = OverlapPhase;
    struct Step { float truckZ; std::vector<P> front, back; };
    // The bay spans z -3 to 3 and each sensor reaches 0.5 around its centre, 2 m ahead of or
    // behind the truck. At truck z -4.5 the front sensor spans -3 to -2 and is in, while the back
    // one is at -6.5. At 4.5 the front one is out at 6.5 and the back one spans 2 to 3.
    const Step steps[] = {
        {-10.0f, {}, {}},
        {-4.5f, {P::Enter, P::Stay}, {}},
        {0.0f, {P::Stay}, {P::Enter, P::Stay}},
        {4.5f, {P::Exit}, {P::Stay}},
        {10.0f, {}, {P::Exit}},
    };
    std::vector<TriggerEvent> events;
    for (const Step& step : steps) {
        w.setPose(truck, {{0, 0, step.truckZ}, {1, 0, 0, 0}});
        w.step();
        w.drainTriggerEvents(events);
        std::vector<P> seenFront, seenBack;
        for (const TriggerEvent& e : events) {
            if (!e.otherIsTrigger) continue;  // the bay meeting the truck's own box
            // Either trigger of the pair may be the reporting side, so the handle and the id are
            // taken from whichever side is not the bay. Checking them together shows that both
            // belong to the same sensor.
            const bool bayFirst = e.trigger == bayHandle;
            const TriggerHandle sensorHandle = bayFirst ? e.otherTrigger : e.trigger;
            const std::uint64_t sensorId = bayFirst ? e.otherUserId : e.triggerUserId;
            ASSERT_TRUE(sensorHandle == front || sensorHandle == back) << "at z " << step.truckZ;
            EXPECT_EQ(sensorId, sensorHandle == front ? 11u : 12u) << "at z " << step.truckZ;
            (sensorHandle == front ? seenFront : seenBack).push_back(e.phase);
        }
        EXPECT_EQ(seenFront, step.front) << "front sensor, truck at z " << step.truckZ;
        EXPECT_EQ(seenBack, step.back) << "back sensor, truck at z " << step.truckZ;
    }
}

TEST(PhysicsWorld, DisabledTriggerReportsExitThenNothing) {
    PhysicsWorld w;
    const TriggerHandle sensor = addSensor(w, {0, 0, 0}, 100);
    addBox(w, {0, 0, 0}, 1.0f, true, 1);
    std::vector<TriggerEvent> events;
    w.step();
    w.drainTriggerEvents(events);
    ASSERT_EQ(phasesFor(events, 1), (std::vector<OverlapPhase>{OverlapPhase::Enter, OverlapPhase::Stay}));
    w.setTriggerEnabled(sensor, false);
    // Switching off while the box is inside must still close the overlap: the next step gives one
    // Exit, so a listener that counts enters and exits stays balanced. The steps after it must be
    // silent.
    w.step();
    w.drainTriggerEvents(events);
    EXPECT_EQ(phasesFor(events, 1), std::vector<OverlapPhase>{OverlapPhase::Exit});
    for (int i = 0; i < 3; ++i) {
        w.step();
        w.drainTriggerEvents(events);
        EXPECT_TRUE(events.empty());
    }
}

TEST(PhysicsWorld, TriggerSeesGroundPlaneOnlyWhenAsked) {
    PhysicsWorld w;
    w.createGroundPlane(0.0f);
    // Both sensors span y -0.5 to 1.5 and so cut the plane at 0; only the flag differs. They stand
    // 10 m apart so that they cannot meet each other, and the total of two events is the Enter and
    // Stay of the second.
    addSensor(w, {0, 0.5f, 0}, 1, false);
    addSensor(w, {10, 0.5f, 0}, 2, true);
    std::vector<TriggerEvent> events;
    w.step();
    w.drainTriggerEvents(events);
    ASSERT_EQ(phasesFor(events, 2), (std::vector<OverlapPhase>{OverlapPhase::Enter, OverlapPhase::Stay}));
    EXPECT_EQ(events.size(), 2u) << "the sensor that ignores the ground plane reports nothing";
}

TEST(PhysicsWorld, DestroyedBodyLeavesTriggerWithExit) {
    PhysicsWorld w;
    addSensor(w, {0, 0, 0}, 100);
    const BodyHandle b = addBox(w, {0, 0, 0}, 1.0f, true, 1);
    std::vector<TriggerEvent> events;
    w.step();
    w.drainTriggerEvents(events);
    w.destroyBody(b);
    // The Exit comes from the first step after the destroy and must still carry the id of the body
    // that is gone, since that is how it is found here.
    w.step();
    w.drainTriggerEvents(events);
    EXPECT_EQ(phasesFor(events, 1), std::vector<OverlapPhase>{OverlapPhase::Exit});
}

TEST(PhysicsWorld, KinematicFollowerRidesWithParentUntilMadeDynamic) {
    PhysicsWorld w;
    const BodyHandle parent = addBox(w, {0, 5, 0});
    w.setUseGravity(parent, false);
    const BodyHandle child = addBox(w, {0, 5, -3});
    // Following makes the child kinematic without a separate call, although it was created
    // dynamic. The pose given is relative to the parent and matches where the child already
    // stands.
    w.follow(child, parent, {{0, 0, -3}, {1, 0, 0, 0}});
    EXPECT_TRUE(w.isKinematic(child));
    w.setVelocity(parent, {2, 0, 0});
    for (int i = 0; i < 50; ++i) w.step();
    // The tolerance leaves room for the child to be one step behind: 2 m/s for 0.02 s is 0.04 m.
    EXPECT_NEAR(w.pose(child).position.x, w.pose(parent).position.x, 0.05f);
    EXPECT_NEAR(w.pose(child).position.z, -3.0f, 1e-3f);
    // Making the child dynamic also ends the following. It has to leave with the velocity it was
    // carried at, or a released load would drop straight down from a moving carrier.
    w.setKinematic(child, false);
    EXPECT_FALSE(w.isFollowing(child));
    EXPECT_NEAR(w.velocity(child).x, 2.0f, 0.01f) << "released with the parent's motion";
    w.setUseGravity(child, false);
    w.setVelocity(parent, {0, 0, 0});
    for (int i = 0; i < 50; ++i) w.step();
    // The parent has been stopped and the child coasts at about 2 m/s for one second, so a gap of
    // 1.5 m shows that it no longer follows.
    EXPECT_GT(w.pose(child).position.x - w.pose(parent).position.x, 1.5f);
}

namespace {

// A street of static sensors and boxes that a kinematic truck with two sensors, a sliding box with
// one, a car with a wide sensor, parked cars, a volume moved along and a falling box pass through;
// static things change on the way. `redoAll` makes every step test
// every trigger afresh (toggling a sensor changes the static world), the reference for what the
// kept static pairs must give.
std::vector<std::vector<TriggerEvent>> driveThroughSensors(bool redoAll) {
    PhysicsWorld w;
    addFloor(w);
    std::vector<TriggerHandle> sensors;
    // The sensors stand every 3 m from z -12 to 9 and are 2 m long, so 1 m gaps lie between them
    // and whatever drives along enters and leaves them one after another. The ids run from 100 to
    // 107.
    for (int i = 0; i < 8; ++i) sensors.push_back(addSensor(w, {0.0f, 0.5f, -12.0f + 3.0f * static_cast<float>(i)}, 100 + i));
    const TriggerHandle overlapping = addSensor(w, {0.5f, 0.5f, -12.0f}, 120);  // static on static
    BodyHandle post = addBox(w, {1.2f, 0.5f, -9.0f}, 0.0f, false, 130);
    const BodyHandle truck = addBox(w, {0.0f, 0.6f, -16.0f}, 1.0f, true, 140);
    TriggerDesc front;
    front.collider = CollisionShape::box(glm::vec3(0.4f));
    front.pose.position = {0, 0, 1.2f};
    front.userId = 141;
    w.createTrigger(front, truck);
    front.pose.position = {0, 0, -1.2f};
    front.userId = 142;
    w.createTrigger(front, truck);
    const BodyHandle slider = addBox(w, {-0.3f, 0.5f, 10.0f}, 1.0f, false, 150);
    w.setVelocity(slider, {0, 0, -6.0f});
    TriggerDesc nose;
    nose.collider = CollisionShape::box(glm::vec3(0.3f));
    nose.pose.position = {0, 0, -0.9f};
    nose.userId = 151;
    w.createTrigger(nose, slider);
    addBox(w, {0.2f, 4.0f, -3.0f}, 1.0f, false, 160);
    // A car coming the other way with a wide sensor down to the road: it meets the truck, the
    // truck's sensors, the road and the static sensors while both move.
    const BodyHandle car = addBox(w, {0.9f, 0.6f, 14.0f}, 1.0f, true, 170);
    TriggerDesc lane;
    // The volume reaches from 0.65 below to 0.65 above its centre at y 0.6 - 0.2 = 0.4, so its
    // bottom is at -0.25 and cuts the road. The same description, with a new id, serves both
    // parked cars further down.
    lane.collider = CollisionShape::box({1.0f, 0.65f, 2.0f});
    lane.pose.position = {0, -0.2f, 0.5f};
    lane.userId = 171;
    const TriggerHandle laneSensor = w.createTrigger(lane, car);
    // Two parked cars whose sensors overlap each other and a static sensor; one drives off later.
    const BodyHandle parked = addBox(w, {3.0f, 0.6f, -6.0f}, 1.0f, true, 180);
    lane.userId = 181;
    w.createTrigger(lane, parked);
    addSensor(w, {3.5f, 0.5f, -6.5f}, 182);
    const BodyHandle parkedToo = addBox(w, {3.0f, 0.6f, -3.5f}, 1.0f, true, 190);
    lane.userId = 191;
    w.createTrigger(lane, parkedToo);

    // A bodiless volume that follows the truck now and then, as a spawner does.
    TriggerDesc spawner;
    spawner.collider = CollisionShape::box({2.0f, 1.0f, 2.0f});
    spawner.userId = 200;
    const TriggerHandle spawnerVolume = w.createTrigger(spawner);

    std::vector<std::vector<TriggerEvent>> steps;
    std::vector<TriggerEvent> events;
    for (int s = 0; s < 240; ++s) {
        // The volume is moved every third step only, so steps in which it rests alternate with
        // steps in which it moves, and overlaps found earlier must hold in between.
        if (s >= 30 && s % 3 == 0) w.setTriggerPose(spawnerVolume, {{1.5f, 0.5f, -16.0f + 0.12f * static_cast<float>(s)}, {1, 0, 0, 0}});
        w.setPose(truck, {{0.0f, 0.6f, -16.0f + 0.12f * static_cast<float>(s)}, {1, 0, 0, 0}});
        w.setPose(car, {{0.9f, 0.6f, 14.0f - 0.15f * static_cast<float>(s)}, {1, 0, 0, 0}});
        if (s >= 190) w.setPose(parked, {{3.0f - 0.05f * static_cast<float>(s - 190), 0.6f, -6.0f}, {1, 0, 0, 0}});
        // The car is at z -5.5 here and its sensor spans -7 to -3, over the static sensors at -6
        // and -3. It therefore goes off in the middle of overlaps and comes back ten steps later
        // elsewhere.
        if (s == 130) w.setTriggerEnabled(laneSensor, false);
        if (s == 140) w.setTriggerEnabled(laneSensor, true);
        if (s == 60) w.destroyBody(post);
        // A new static box in the truck's path, given another id so that its events differ from
        // those of the one destroyed at step 60.
        if (s == 80) post = addBox(w, {0.0f, 0.5f, 3.0f}, 0.0f, false, 131);
        if (s == 100) w.setTriggerPose(sensors[6], {{0.0f, 0.5f, 5.0f}, {1, 0, 0, 0}});
        if (s == 120) w.setTriggerEnabled(sensors[7], false);
        if (s == 150) w.setTriggerEnabled(sensors[7], true);
        if (s == 170) w.destroyTrigger(overlapping);
        // Off and on again happens between two steps, so no step runs with the sensor off. The
        // comparison depends on this adding no Exit or Enter of its own.
        if (redoAll) {
            w.setTriggerEnabled(sensors[0], false);
            w.setTriggerEnabled(sensors[0], true);
        }
        w.step();
        w.drainTriggerEvents(events);
        // Steps without events are stored too, so the index in the recording is the step number.
        steps.push_back(events);
    }
    return steps;
}

}  // namespace

namespace {

using StepEvents = std::vector<std::vector<TriggerEvent>>;

// The kept pair tests must report what testing every pair afresh reports: the same events, step
// by step, in the same order.
void expectSameEvents(const StepEvents& kept, const StepEvents& full) {
    ASSERT_EQ(kept.size(), full.size());
    for (std::size_t s = 0; s < full.size(); ++s) {
        ASSERT_EQ(kept[s].size(), full[s].size()) << "step " << s;
        for (std::size_t i = 0; i < full[s].size(); ++i) {
            const TriggerEvent& a = kept[s][i];
            const TriggerEvent& b = full[s][i];
            EXPECT_TRUE(a.phase == b.phase && a.triggerUserId == b.triggerUserId && a.otherUserId == b.otherUserId &&
                        a.otherIsTrigger == b.otherIsTrigger)
                << "step " << s << " event " << i;
        }
    }
}

template <class Pred> std::size_t countEvents(const StepEvents& steps, Pred pred) {
    std::size_t n = 0;
    for (const auto& step : steps)
        for (const TriggerEvent& e : step)
            if (pred(e)) ++n;
    return n;
}

}  // namespace

TEST(PhysicsWorld, KeptStaticTriggerPairsReportLikeAFullTest) {
    const auto kept = driveThroughSensors(false);
    const auto full = driveThroughSensors(true);
    expectSameEvents(kept, full);
    // Two empty recordings would also match, so the scene has to prove that it produced events.
    // The pairs checked below do the same for each kind of meeting.
    EXPECT_GT(countEvents(full, [](const TriggerEvent&) { return true; }), 200u) << "the drive must pass through the sensors";
    const auto sawPair = [&](std::uint64_t a, std::uint64_t b) {
        for (const auto& step : full)
            for (const TriggerEvent& e : step)
                if ((e.triggerUserId == a && e.otherUserId == b) || (e.triggerUserId == b && e.otherUserId == a)) return true;
        return false;
    };
    EXPECT_TRUE(sawPair(171, 141) && sawPair(171, 140) && sawPair(181, 191) && sawPair(181, 182) && sawPair(200, 141) &&
                sawPair(200, 104) && sawPair(200, 130) && sawPair(200, 120))
        << "moving sensors must meet sensors, bodies and each other";
}

namespace {

// Angles are in radians. The right factor acts first: the tilt about x, then the yaw about the
// vertical, so a tilted box keeps its lean while it turns.
glm::quat turned(float yaw, float tilt) {
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(tilt, glm::vec3(1, 0, 0));
}

// Turned boxes slide past, into and through each other in small steps: a rig with two sensors of
// its own turn, static boxes and sensors at odd angles (one big enough to swallow a sensor), and a
// second rig crossing the first. With `redoAll` every step tests every trigger afresh.
std::vector<std::vector<TriggerEvent>> slideTurnedBoxes(bool redoAll) {
    PhysicsWorld w;
    const float yaws[] = {0.0f, 0.31f, 0.785398f, 1.2f};
    for (int i = 0; i < 4; ++i) {
        BodyDesc d;
        d.colliders.push_back(CollisionShape::box({0.5f, 0.5f, 0.8f}));
        d.mass = 0.0f;
        d.pose = {{1.3f, 0.5f, -6.0f + 4.0f * static_cast<float>(i)}, turned(yaws[i], 0.05f * static_cast<float>(i))};
        d.userId = 300 + i;
        w.createBody(d);
        TriggerDesc t;
        t.collider = CollisionShape::box({0.6f + 0.2f * static_cast<float>(i), 0.5f, 0.6f});
        t.pose = {{-1.1f, 0.5f, -4.0f + 4.0f * static_cast<float>(i)}, turned(-yaws[i], 0.1f)};
        t.userId = 310 + i;
        w.createTrigger(t);
    }
    TriggerDesc big;
    big.collider = CollisionShape::box({2.5f, 2.0f, 1.5f});
    big.pose = {{0.0f, 0.5f, 9.0f}, turned(0.4f, 0.0f)};
    big.userId = 320;
    const TriggerHandle bigVolume = w.createTrigger(big);

    BodyDesc rig;
    rig.colliders.push_back(CollisionShape::box({0.4f, 0.4f, 0.9f}));
    rig.mass = 1.0f;
    rig.kinematic = true;
    rig.userId = 330;
    const BodyHandle a = w.createBody(rig);
    rig.userId = 340;
    const BodyHandle b = w.createBody(rig);
    TriggerDesc sensor;
    sensor.collider = CollisionShape::box({0.9f, 0.3f, 0.5f});
    // This rotation belongs to the shape and comes on top of the pose. It stays in the
    // description, so the two sensors created after this one carry it as well, each with the pose
    // set at 492.
    sensor.collider.rotation = turned(0.5f, 0.2f);
    sensor.pose.position = {0.3f, 0.0f, 1.0f};
    sensor.userId = 331;
    w.createTrigger(sensor, a);
    sensor.pose = {{-0.2f, 0.1f, -1.0f}, turned(-0.7f, 0.0f)};
    sensor.userId = 332;
    w.createTrigger(sensor, a);
    sensor.userId = 341;
    w.createTrigger(sensor, b);

    std::vector<std::vector<TriggerEvent>> steps;
    std::vector<TriggerEvent> events;
    for (int s = 0; s < 300; ++s) {
        const float t = static_cast<float>(s);
        // The first rig weaves 0.9 m to either side while it moves up in z and the second comes
        // down; they reach the same z, about 2.1, near step 158. Over the run the second turns
        // almost a full circle, which brings many relative angles past each other.
        w.setPose(a, {{0.9f * std::sin(0.05f * t), 0.5f, -9.0f + 0.07f * t}, turned(0.013f * t, 0.02f)});
        w.setPose(b, {{2.5f - 0.017f * t, 0.6f, 10.0f - 0.05f * t}, turned(-0.021f * t, 0.0f)});
        if (redoAll) {
            w.setTriggerEnabled(bigVolume, false);
            w.setTriggerEnabled(bigVolume, true);
        }
        w.step();
        w.drainTriggerEvents(events);
        steps.push_back(events);
    }
    return steps;
}

}  // namespace

// The kept pair tests answer some box pairs from the boxes alone: apart along an axis, or one
// inside the other. Near every boundary they must agree with the exact test.
TEST(PhysicsWorld, TurnedBoxesReportLikeTheExactTest) {
    const auto kept = slideTurnedBoxes(false);
    const auto full = slideTurnedBoxes(true);
    expectSameEvents(kept, full);
    EXPECT_GT(countEvents(full, [](const TriggerEvent& e) { return e.phase == OverlapPhase::Enter; }), 10u)
        << "the rigs must pass into and out of the boxes";
    EXPECT_GT(countEvents(full, [](const TriggerEvent&) { return true; }), 200u);
}

namespace {

// Sensors far smaller than a flat volume (a road's) ride across its sides, ends and corners,
// sticking out above and below it, at tilts from level to steep, and with their centres level
// with its centre now and then; a second volume is turned against the first. With `redoAll`
// every step tests every trigger afresh.
std::vector<std::vector<TriggerEvent>> crossBigVolumes(bool redoAll) {
    PhysicsWorld w;
    TriggerDesc road;
    road.collider = CollisionShape::box({12.0f, 0.5f, 8.0f});
    road.pose = {{0.0f, 0.0f, 0.0f}, turned(0.2f, 0.0f)};
    road.userId = 400;
    const TriggerHandle roadVolume = w.createTrigger(road);
    road.collider = CollisionShape::box({3.0f, 2.0f, 30.0f});
    road.pose = {{9.0f, 0.3f, 0.0f}, turned(0.9f, 0.01f)};
    road.userId = 401;
    w.createTrigger(road);
    // In radians. The tiny values come close to level without being exactly so, where the best
    // axis between two boxes is nearly a tie.
    const float tilts[] = {0.0f, 0.0004f, 0.002f, 0.05f, 0.4f};
    std::vector<BodyHandle> rigs;
    for (int i = 0; i < 5; ++i) {
        BodyDesc rig;
        rig.colliders.push_back(CollisionShape::box({0.5f, 0.5f, 1.0f}));
        rig.mass = 1.0f;
        rig.kinematic = true;
        rig.userId = 410 + 10 * i;
        rigs.push_back(w.createBody(rig));
        TriggerDesc sensor;
        sensor.collider = CollisionShape::box({1.0f, 1.2f, 2.0f});
        // The heights run from -0.4 to 0.4 in steps of 0.2 while each rig swings 0.3 up and down,
        // so the sensors in the middle pass level with the road volume's centre. A half height of
        // 1.2 against 0.5 makes them stick out.
        sensor.collider.offset = {0.0f, 0.2f * static_cast<float>(i) - 0.4f, 0.5f};
        sensor.userId = 411 + 10 * i;
        w.createTrigger(sensor, rigs.back());
    }
    std::vector<std::vector<TriggerEvent>> steps;
    std::vector<TriggerEvent> events;
    for (int s = 0; s < 200; ++s) {
        const float t = static_cast<float>(s);
        for (int i = 0; i < 5; ++i) {
            const float f = static_cast<float>(i);
            const glm::vec3 at{-16.0f + 0.17f * t + 1.3f * f, 0.3f * std::sin(0.11f * t + f), -10.0f + 0.1f * t + 3.0f * f};
            w.setPose(rigs[static_cast<std::size_t>(i)], {at, turned(0.7f * f + 0.01f * t, tilts[i])});
        }
        if (redoAll) {
            w.setTriggerEnabled(roadVolume, false);
            w.setTriggerEnabled(roadVolume, true);
        }
        w.step();
        w.drainTriggerEvents(events);
        steps.push_back(events);
    }
    return steps;
}

}  // namespace

// Sensors partly inside a volume are answered from the boxes where the box pair test's choice of
// axis and its contact points are clear; they must agree with the exact test all the same.
TEST(PhysicsWorld, SensorsAcrossBigVolumesReportLikeTheExactTest) {
    const auto kept = crossBigVolumes(false);
    const auto full = crossBigVolumes(true);
    expectSameEvents(kept, full);
    const auto stays = countEvents(full, [](const TriggerEvent& e) { return e.phase == OverlapPhase::Stay && e.otherIsTrigger; });
    const auto exits = countEvents(full, [](const TriggerEvent& e) { return e.phase == OverlapPhase::Exit && e.otherIsTrigger; });
    EXPECT_GT(stays, 300u) << "the sensors must ride partly inside the volumes";
    EXPECT_GT(exits, 4u) << "and leave them";
}

namespace {

// Sensors of every size and turn straddle the sides, edges and corners of boxes of every size,
// each pair on its own far from the others, moving a little each step. With `redoAll` every
// step tests every trigger afresh.
std::vector<std::vector<TriggerEvent>> straddleBoxes(bool redoAll) {
    PhysicsWorld w;
    // The fixed seed gives both runs the same boxes and paths. No draw may depend on redoAll, as
    // one extra number would shift all that follow and the two scenes would no longer be
    // comparable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Multiplying two draws favours small lengths while still allowing up to 15.2: two draws of
    // 0.5 give 0.2 + 3.75 = 3.95. The 0.2 keeps every side from shrinking to nothing.
    const auto size = [&] { return glm::vec3(0.2f + 15.0f * unit(random) * unit(random), 0.2f + 6.0f * unit(random),
                                             0.2f + 15.0f * unit(random) * unit(random)); };
    const auto turn = [&] {
        return glm::normalize(glm::quat(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f));
    };
    struct Rig {
        BodyHandle body;
        glm::vec3 at;
        glm::quat rotation;
        glm::vec3 drift;
    };
    std::vector<Rig> rigs;
    TriggerHandle first;
    for (int i = 0; i < 80; ++i) {
        // A grid of ten columns and eight rows with 100 m spacing; pair 37 stands at (700, 0,
        // 300).
        const glm::vec3 home(100.0f * static_cast<float>(i % 10), 0.0f, 100.0f * static_cast<float>(i / 10));
        TriggerDesc box;
        box.collider = CollisionShape::box(size());
        box.pose = {home, turn()};
        box.userId = 1000 + static_cast<std::uint64_t>(i);
        const TriggerHandle h = w.createTrigger(box);
        if (i == 0) first = h;
        BodyDesc body;
        body.colliders.push_back(CollisionShape::box(glm::vec3(0.1f)));
        body.mass = 1.0f;
        body.kinematic = true;
        body.userId = 2000 + static_cast<std::uint64_t>(i);
        Rig rig;
        rig.body = w.createBody(body);
        TriggerDesc sensor;
        sensor.collider = CollisionShape::box(size());
        sensor.collider.offset = {0.0f, 0.1f, 0.0f};
        sensor.userId = 3000 + static_cast<std::uint64_t>(i);
        w.createTrigger(sensor, rig.body);
        const glm::vec3 reach = box.collider.halfExtents + sensor.collider.halfExtents;
        const glm::vec3 way = glm::normalize(glm::vec3(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f));
        // Starts the sensor in a random direction at 0.2 to 0.8 of the length of the summed half
        // extents, so pairs range from deep overlap to barely touching or just apart. With half
        // extents of 1 on both, the distance is 0.69 to 2.77.
        rig.at = home + way * glm::length(reach) * (0.2f + 0.6f * unit(random));
        rig.rotation = turn();
        rig.drift = glm::vec3(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f) * 0.3f;
        rigs.push_back(rig);
    }
    std::vector<std::vector<TriggerEvent>> steps;
    std::vector<TriggerEvent> events;
    for (int s = 0; s < 30; ++s) {
        for (Rig& rig : rigs) {
            rig.at += rig.drift;
            // Turns about the world's vertical by 0.01 rad a step; normalizing again stops
            // rounding errors from building up in the stored rotation.
            rig.rotation = glm::normalize(glm::angleAxis(0.01f, glm::vec3(0, 1, 0)) * rig.rotation);
            w.setPose(rig.body, {rig.at, rig.rotation});
        }
        if (redoAll) {
            w.setTriggerEnabled(first, false);
            w.setTriggerEnabled(first, true);
        }
        w.step();
        w.drainTriggerEvents(events);
        steps.push_back(events);
    }
    return steps;
}

}  // namespace

TEST(PhysicsWorld, StraddlingBoxesReportLikeTheExactTest) {
    const auto kept = straddleBoxes(false);
    const auto full = straddleBoxes(true);
    expectSameEvents(kept, full);
    EXPECT_GT(countEvents(full, [](const TriggerEvent& e) { return e.phase == OverlapPhase::Stay; }), 400u) << "most sensors must straddle their boxes";
}
