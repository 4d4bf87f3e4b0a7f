#include <memory>

#include <gtest/gtest.h>

#include "shared/Layers.h"
#include "gameplay/GameController.h"
#include "gameplay/parking/AnimHudEndMission.h"
#include "gameplay/parking/EndMission.h"
#include "gameplay/parking/MissionCompletion.h"
#include "gameplay/parking/MissionStatus.h"
#include "gameplay/parking/ParkingManager.h"
#include "gameplay/parking/VerificarParking.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

// A bare scene with physics: a parking box, a lot volume, two sensors on kinematic bodies and a
// gameplay controller with the two panels.
struct ParkingScene : ::testing::Test {
    Engine engine;
    PhysicsSystem physics{engine};
    GameController* controller = nullptr;
    GameObject* endPanel = nullptr;
    GameObject* autoPanel = nullptr;
    GameObject* parkNow = nullptr;

    ParkingScene() {
        Log::setPrintLevel(LogLevel::Off);
        Log::clear();
        engine.time().fixedDeltaTime = 0.02f;
        shared::layers::configureCollisions(physics);
        GameObject* gc = engine.world().createObject("GameController");
        endPanel = engine.world().createObject("MenuEndMission");
        endPanel->setActive(false);
        autoPanel = engine.world().createObject("MenuAutoParking");
        GameObject* window = engine.world().createObject("Window", &autoPanel->transform());
        parkNow = engine.world().createObject("ButtonParkNow", &window->transform());
        parkNow->setActive(false);
        autoPanel->setActive(false);
        controller = gc->addComponent<GameController>();
        controller->menuEndMission = endPanel;
        controller->menuAutoParking = autoPanel;
        engine.world().createObject("ParkingManager")->addComponent<ParkingManager>();
        engine.stepFrames(1);
        GameController::inGame = true;
    }
    ~ParkingScene() override { GameController::inGame = false; }

    // A tagged volume two levels under a holder named `holderName`, centred at `at`.
    GameObject* box(const std::string& holderName, vec3 at) {
        GameObject* holder = engine.world().createObject(holderName);
        holder->transform().setPosition(at);
        GameObject* b = engine.world().createObject("Parking Box", &holder->transform());
        b->transform().setLocalScale({4.0f, 1.0f, 10.0f});
        GameObject* v = engine.world().createObject("Volume", &b->transform());
        v->setTag("Parking Point");
        v->setLayer(shared::layers::Parking);
        v->addComponent<BoxCollider>()->isTrigger = true;
        return holder;
    }
    GameObject* sensor(VerificarParking::Tipo tipo, vec3 at) {
        GameObject* o = engine.world().createObject(tipo == VerificarParking::Tipo::front ? "Front" : "Back");
        o->setLayer(shared::layers::Parking);
        o->transform().setPosition(at);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setKinematic(true);
        auto* c = o->addComponent<BoxCollider>();
        c->isTrigger = true;
        o->addComponent<VerificarParking>()->tipo = tipo;
        return o;
    }
    void moveTo(GameObject* o, vec3 at) {
        o->getComponent<Rigidbody>()->setPositionAndRotation(at, quat(1, 0, 0, 0));
        engine.stepSeconds(0.1);
    }
};

}  // namespace

TEST_F(ParkingScene, BothSensorsInTheBoxCompleteOnceAndThePanelShowsASecondLater) {
    box("Parking Point", {0, 0, 0});
    GameObject* front = sensor(VerificarParking::Tipo::front, {0, 0, 50});
    GameObject* back = sensor(VerificarParking::Tipo::back, {0, 0, 60});
    engine.stepSeconds(0.1);
    moveTo(front, {0, 0, 3});
    EXPECT_TRUE(ParkingManager::truckPositioned);
    EXPECT_FALSE(ParkingManager::trailerPositioned);
    engine.stepSeconds(2.0);
    EXPECT_FALSE(endPanel->activeSelf()) << "the front sensor alone never completes";
    moveTo(back, {0, 0, -3});
    EXPECT_TRUE(ParkingManager::trailerPositioned);
    engine.stepSeconds(0.85);
    EXPECT_FALSE(endPanel->activeSelf());
    engine.stepSeconds(0.2);
    EXPECT_TRUE(endPanel->activeSelf());
    // Out and in again: no second completion.
    endPanel->setActive(false);
    moveTo(back, {0, 0, 60});
    EXPECT_FALSE(ParkingManager::trailerPositioned);
    moveTo(back, {0, 0, -3});
    engine.stepSeconds(1.5);
    EXPECT_FALSE(endPanel->activeSelf());
}

TEST_F(ParkingScene, OtherHoldersAreIgnoredOnEntryButClearOnExit) {
    box("Somewhere Else", {0, 0, 0});
    GameObject* front = sensor(VerificarParking::Tipo::front, {0, 0, 50});
    engine.stepSeconds(0.1);
    ParkingManager::truckPositioned = true;  // as if it had entered a real box next door
    moveTo(front, {0, 0, 0});
    EXPECT_EQ(ParkingManager::triggerTransform.get()->name(), "Somewhere Else");
    EXPECT_TRUE(ParkingManager::truckPositioned);
    moveTo(front, {0, 0, 50});
    EXPECT_FALSE(ParkingManager::truckPositioned) << "leaving any tagged volume clears the flag";
}

TEST_F(ParkingScene, EnteringTheLotOffersParkNowWhileDriving) {
    GameObject* lot = engine.world().createObject("Parking Lot Collider");
    lot->setLayer(shared::layers::Parking);
    lot->transform().setLocalScale({20, 10, 40});
    lot->addComponent<BoxCollider>()->isTrigger = true;
    GameObject* truck = sensor(VerificarParking::Tipo::front, {0, 0, 80});
    truck->addComponent<EndMission>();
    engine.stepSeconds(0.1);
    GameController::inGame = false;
    moveTo(truck, {0, 0, 0});
    EXPECT_FALSE(autoPanel->activeSelf()) << "not while in the garage";
    moveTo(truck, {0, 0, 80});
    GameController::inGame = true;
    moveTo(truck, {0, 0, 0});
    EXPECT_TRUE(autoPanel->activeSelf());
    EXPECT_TRUE(parkNow->activeSelf());
    // Park now: the panel goes and the mission completes a second later.
    controller->ExitMenu(autoPanel);
    EXPECT_FALSE(autoPanel->activeSelf());
    engine.stepSeconds(1.1);
    EXPECT_TRUE(endPanel->activeSelf());
}

TEST_F(ParkingScene, EndPanelSlidesInAndBlinks) {
    GameObject* panel = engine.world().createObject("Panel");
    panel->setActive(false);
    GameObject* left = engine.world().createObject("Mission", &panel->transform());
    GameObject* right = engine.world().createObject("Complete", &panel->transform());
    GameObject* blink = engine.world().createObject("Blink", &panel->transform());
    left->transform().setLocalPosition({0, 40, 0});
    right->transform().setLocalPosition({0, -40, 0});
    auto* anim = panel->addComponent<AnimHudEndMission>();
    anim->imagesToAnim = {left, right, blink};
    anim->currentPositionImageMission = -100;  // resting places past the thresholds
    anim->currentPositionImageComplete = 100;
    int sounds = 0;
    AnimHudEndMission::playEndMissionSound = [&] { ++sounds; };
    gameplay::parking::resetRunStatus();
    panel->setActive(true);
    EXPECT_TRUE(gameplay::parking::completedThisRun());
    EXPECT_EQ(sounds, 1);
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, -1400.0f);
    EXPECT_FLOAT_EQ(left->transform().localPosition().y, 40.0f);
    engine.stepSeconds(3.0);
    // Stopped once past the threshold, short of the resting place.
    EXPECT_GE(left->transform().localPosition().x, -205.0f);
    EXPECT_LT(left->transform().localPosition().x, -100.0f);
    EXPECT_LE(right->transform().localPosition().x, 223.0f);
    EXPECT_GT(right->transform().localPosition().x, 100.0f);
    // Blink steps at 0.5 s, then every 0.8 s.
    panel->setActive(false);
    panel->setActive(true);
    const bool before = anim->active;
    engine.stepSeconds(0.45);
    EXPECT_EQ(anim->active, before);
    engine.stepSeconds(0.1);
    EXPECT_NE(anim->active, before);
    EXPECT_EQ(blink->activeSelf(), anim->active);
    engine.stepSeconds(0.8);
    EXPECT_EQ(anim->active, before);
    AnimHudEndMission::playEndMissionSound = nullptr;
}

TEST(MissionCredit, CountersTotalsAndReports) {
    struct Case {
        const char* name;
        int counterBefore;        // -1: absent
        float totalBefore;        // <0: absent
        float distance;
        int counterAfter;
        float totalAfter;
        bool social;
    };
    const Case cases[] = {
        {"fresh install", -1, -1.0f, 4.0f, 1, 4.0f, true},
        {"adds to the total", 3, 100.5f, 12.0f, 4, 112.5f, true},
        {"ninth to tenth", 9, 50.0f, 5.0f, 10, 55.0f, true},
        {"at ten nothing changes", 10, 50.0f, 5.0f, 10, 50.0f, true},
        {"no hub", -1, -1.0f, 7.0f, 1, 7.0f, false},
    };
    Engine engine;
    Log::setPrintLevel(LogLevel::Off);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.prefs().deleteAll();
        if (c.counterBefore >= 0) engine.prefs().setInt("mechurban_MISSIONS_OPEN", c.counterBefore);
        if (c.totalBefore >= 0.0f) engine.prefs().setFloat("TOTAL_KM", c.totalBefore);
        const gameplay::parking::Credit r = gameplay::parking::creditCompletedMission(engine.prefs(), "mechurban", c.distance, nullptr);
        EXPECT_EQ(engine.prefs().getInt("mechurban_MISSIONS_OPEN"), c.counterAfter);
        EXPECT_FLOAT_EQ(engine.prefs().getFloat("TOTAL_KM"), c.totalAfter);
        EXPECT_EQ(r.credited, c.counterBefore < 10);
        EXPECT_FALSE(r.reported);
    }
}

TEST_F(ParkingScene, TwoSensorsOnOneBodyDriveThroughTheBox) {
    box("Parking Point", {0, 0, 0});
    GameObject* truck = engine.world().createObject("Truck");
    truck->transform().setPosition({0, 0, 40});
    auto* rb = truck->addComponent<Rigidbody>();
    rb->setKinematic(true);
    truck->addComponent<BoxCollider>()->size = {2, 2, 8};
    for (auto [name, z, tipo] : {std::tuple{"ParkingSensorFront", -0.6f, VerificarParking::Tipo::front},
                                 std::tuple{"ParkingSensorBack", 7.4f, VerificarParking::Tipo::back}}) {
        GameObject* s = engine.world().createObject(name, &truck->transform());
        s->setLayer(shared::layers::Parking);
        s->transform().setLocalPosition({0, 0, z});
        s->addComponent<BoxCollider>()->isTrigger = true;
        s->addComponent<VerificarParking>()->tipo = tipo;
    }
    engine.stepSeconds(0.1);
    // Truck root at z, front sensor at z - 0.6, rear at z + 7.4; the box spans -5 ... 5.
    struct Step {
        float z;
        bool front, back;
    };
    for (const Step st : {Step{20, false, false}, Step{4, true, false}, Step{-1, true, false}, Step{-3, true, true},
                          Step{-4.5f, true, true}, Step{-8, false, true}, Step{-14, false, false}}) {
        rb->setPositionAndRotation({0, 0, st.z}, quat(1, 0, 0, 0));
        engine.stepSeconds(0.1);
        EXPECT_EQ(ParkingManager::truckPositioned, st.front) << "z " << st.z;
        EXPECT_EQ(ParkingManager::trailerPositioned, st.back) << "z " << st.z;
    }
    engine.stepSeconds(1.1);
    EXPECT_TRUE(endPanel->activeSelf()) << "both were in together";
}
