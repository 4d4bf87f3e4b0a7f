/*
 * Checks how pedals, gear and throttle notifications and developer keys show up in lamps, exhaust
 * smoke and body velocity. Objects are built first and at least one frame is stepped before
 * anything is measured; then a test writes inputs, publishes a notification or presses a key and
 * reads the result. Lamps are read through the scale of named child transforms, smoke through the
 * particle system's settings. The smoke stack gets its events through the engine's notifications,
 * so its tests need no truck.
 */
#include "../driving/DriverControlsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineDrawer.h"
#include "platform/vehicle/VehicleController.h"
#include "sound/ExhaustEvents.h"
#include "sound/VXSoundManager.h"
#include "truck/ExaustScript.h"
#include "truck/NitroMothafocka.h"
#include "truck/VehicleExhaustController.h"
#include "truck/VehicleLightsController.h"

using namespace engine;

namespace {

struct LightsFeed : DriverControlsFixture {};

// A lamp counts as lit when its child's x scale is above zero. A vehicle without that lamp reads
// as unlit.
bool lit(GameObject* owner, const char* tag) {
    Transform* t = owner->transform().find(tag);
    return t && t->localScale().x > 0.0f;
}

// The gameplay controller feeds the pedals to the truck's lamps and its trailer's each frame.
TEST_F(LightsFeed, ThePedalsSwitchBrakeAndReversingLights) {
    struct Case { float throttle, brake; bool brakeLit, reverseLit; };
    // The last two rows sit on either side of a threshold: with the brake fully pressed, a
    // throttle of -1 lights the reversing lamps alone, while -0.5 lights the brake lamps alone.
    const Case cases[] = {
        {0.0f, 0.0f, false, false},
        {0.0f, 1.0f, true, false},
        {0.5f, 0.3f, true, false},
        {-1.0f, 0.0f, false, true},
        {-1.0f, 1.0f, false, true},  // reversing with the brake pressed: only the reversing lights
        {-0.5f, 1.0f, true, false},
    };
    road();
    GameObject* t = truck("keewoodw900");
    auto* controller = engine.world().createObject("GameManagers")->addComponent<GameController>();
    engine.stepFrames(1);
    controller->currentTruckRb = t->getComponent<Rigidbody>();
    auto* vehicle = t->getComponent<VehicleController>();
    for (const Case& c : cases) {
        vehicle->setInputs({0.0f, c.throttle, c.brake, 0.0f});
        // Calling update() by hand applies the inputs at once, so the lamps can be read without
        // stepping a frame in which physics would move the truck.
        controller->update();
        EXPECT_EQ(lit(t, "[LIGHT_BRAKE]"), c.brakeLit) << c.throttle << " " << c.brake;
        EXPECT_EQ(lit(t, "[LIGHT_REAR]"), c.reverseLit) << c.throttle << " " << c.brake;
    }
}

struct Exhaust : ::testing::Test {
    Engine engine;
    ParticleSystem* smoke = nullptr;
    ExaustScript* stack = nullptr;
    Exhaust() {
        engine.world().createScene("Exhaust", 0);
        GameObject* o = engine.world().createObject("ExhaustLeft");
        smoke = o->addComponent<ParticleSystem>();
        stack = o->addComponent<ExaustScript>();
        engine.stepFrames(1);
    }
};

TEST_F(Exhaust, SteadySmokeIsFaintAndBlack) {
    EXPECT_FLOAT_EQ(smoke->settings.lifetime, 0.6f);
    EXPECT_EQ(smoke->settings.colour, glm::vec4(0.0f, 0.0f, 0.0f, 0.07f));
}

TEST_F(Exhaust, TheSoundManagersUpshiftStartsOnePuffThatClearsAgain) {
    GameObject* sounds = engine.world().createObject("TruckSounds");
    auto* manager = sounds->addComponent<VXSoundManager>();
    engine.stepFrames(1);
    manager->throttle = 1.0f;
    // The limit of 200 steps makes a manager that never shifts fail at the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 200 && manager->gearAtual == 1; ++i) manager->stepEngine(1.0f);
    ASSERT_EQ(manager->gearAtual, 2);
    EXPECT_TRUE(stack->boostSmoke);
    EXPECT_FLOAT_EQ(smoke->settings.startSize, 1.2f);
    EXPECT_GE(stack->ctdMax, 50.0f);
    EXPECT_LE(stack->ctdMax, 59.0f);
    // The puff length varies between 50 and 59, so it is kept here: the later checks compare
    // against it and count frames from it.
    const float length = stack->ctdMax;
    engine.stepFrames(10);
    EXPECT_GT(smoke->settings.colour.a, 0.07f) << "the puff darkens";
    engine.notifications().publish(sound::ExhaustGearChanged{3});
    EXPECT_FLOAT_EQ(stack->ctdMax, length) << "an upshift during a puff starts none";
    // Ten frames of the puff have already run, so stepping its whole length again ends well past
    // it: a length of 50 is read after 60 frames.
    engine.stepFrames(static_cast<int>(length));
    EXPECT_FALSE(stack->boostSmoke);
    EXPECT_FLOAT_EQ(smoke->settings.startSize, 0.5f);
    EXPECT_FLOAT_EQ(smoke->settings.colour.a, 0.07f);
}

TEST_F(Exhaust, OnlyALightThrottleInFirstGearPullsAwayWithALongPuff) {
    struct Case { float throttle; bool puff; };
    for (const Case c : {Case{0.4f, true}, Case{0.5f, false}, Case{0.9f, false}}) {
        // Clearing the flag keeps a puff begun by the previous case from being taken for one begun
        // by this throttle value.
        stack->boostSmoke = false;
        engine.notifications().publish(sound::ExhaustThrottle{c.throttle});
        EXPECT_EQ(stack->boostSmoke, c.puff) << c.throttle;
        if (c.puff) {
            EXPECT_GE(stack->ctdMax, 100.0f);
            EXPECT_LE(stack->ctdMax, 109.0f);
        }
    }
}

TEST_F(Exhaust, APuffLastsAsLongAtThirtyFramesASecond) {
    engine.time().targetFrameRate = 30;
    stack->startBoost(0.0f);
    // The length counts frames at 60 a second, so at 30 a second one frame must use up two. A
    // length of 55 ends after 27.5 frames: still puffing after 27, finished after 29.
    const float length = stack->ctdMax;
    engine.stepFrames(static_cast<int>(length / 2.0f));
    EXPECT_TRUE(stack->boostSmoke) << "still puffing just before its end";
    engine.stepFrames(2);
    EXPECT_FALSE(stack->boostSmoke) << length << " frames at 60 a second take half as many at 30";
}

TEST_F(LightsFeed, AStandingVehicleBlowsNoExhaustAndTheThrottleScalesIt) {
    GameObject* car = engine.world().createObject("Car");
    car->addComponent<Rigidbody>();
    auto* vehicle = car->addComponent<VehicleController>();
    auto* pipe = engine.world().createObject("Pipe", &car->transform())->addComponent<ParticleSystem>();
    auto* exhaust = car->addComponent<VehicleExhaustController>();
    exhaust->Exhausts = {Ref<ParticleSystem>(pipe)};
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(pipe->settings.lifetime, 0.15f);
    EXPECT_FLOAT_EQ(pipe->settings.rate, 0.0f);
    vehicle->setInputs({0.0f, 1.0f, 0.0f, 0.0f});
    engine.stepFrames(1);
    // The rate goes from 0 to 120 within one frame of full throttle, so there is no ramp to wait
    // for.
    EXPECT_FLOAT_EQ(pipe->settings.rate, 120.0f);
}

TEST_F(LightsFeed, DeveloperForcesPushOnlyAMovingBodyAndLiftIt) {
    // Floating, so that at rest its velocity is exactly zero.
    GameObject* box = engine.world().createObject("Box");
    box->setLayer(shared::layers::PlayerTruck);
    box->transform().setPosition({0, 5.0f, 0});
    box->addComponent<BoxCollider>()->size = {2, 1, 4};
    auto* body = box->addComponent<Rigidbody>();
    body->mass = 100.0f;
    box->addComponent<NitroMothafocka>();
    engine.stepFrames(1);
    body->setUseGravity(false);
    engine.stepFrames(5);
    input().pressKey(Key::N);
    engine.stepFrames(10);
    EXPECT_LT(glm::length(body->velocity()), 0.05f) << "at rest there is no direction to push along";
    // Keys are released before the next is pressed so that their effects don't mix. The order
    // matters too: M has to come after J, because a body still at rest would pass the stopping
    // check without being slowed.
    input().releaseKey(Key::N);
    input().pressKey(Key::J);
    engine.stepFrames(10);
    EXPECT_GT(body->velocity().y, 1.0f) << "lifted";
    input().releaseKey(Key::J);
    input().pressKey(Key::M);
    engine.stepFrames(6);
    EXPECT_LT(glm::length(body->velocity()), 0.5f) << "all but stopped";
}

}  // namespace
