/*
 * Follows a truck's contacts from the physics step to its sounds. The fixture builds a one-truck
 * scene on the null audio output, and the first test drives the truck into a wall and reads the
 * speeds handed to the vehicle's onImpact callback. The second leaves physics out: it lets the
 * vehicle audio install its own callback, then calls that callback directly with chosen speeds and
 * reads the sound manager's damage counter.
 */
#include <vector>

#include <gtest/gtest.h>

#include "content/sound/SoundContent.h"
#include "controls/VehicleStandardInput.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "sound/TruckSoundClips.h"
#include "sound/VehicleAudio.h"
#include "sound/VXSoundManager.h"

using namespace engine;

namespace {

struct ImpactScene : ::testing::Test {
    // The engine is declared first because physics and audio are constructed from it; members are
    // destroyed in reverse order, so it also outlives them.
    Engine engine;
    PhysicsSystem physics{engine};
    AudioEngineSystem audio{engine, AudioOutput::Null};
    GameObject* truck = nullptr;
    VehicleController* vehicle = nullptr;

    ImpactScene() {
        content::sound::registerSoundContent();
        engine.world().createScene("Impact", 0);
        truck = engine.world().createObject("Truck");
        truck->transform().setPosition({0, 1.0f, 0});
        truck->addComponent<BoxCollider>()->size = {2.5f, 2.5f, 6.0f};
        truck->addComponent<Rigidbody>();
        vehicle = truck->addComponent<VehicleController>();
        vehicle->tuningId = "montsubishitow";
    }
    GameObject* wall(float z) {
        GameObject* w = engine.world().createObject("Wall");
        w->transform().setPosition({0, 1.0f, z});
        w->addComponent<BoxCollider>()->size = {20.0f, 10.0f, 1.0f};
        return w;
    }
};

TEST_F(ImpactScene, TheTruckReportsContactsWithTheirSpeed) {
    wall(8.0f);
    std::vector<float> speeds;
    vehicle->onImpact = [&](float s) { speeds.push_back(s); };
    engine.stepFrames(1);
    truck->getComponent<Rigidbody>()->setVelocity({0, 0, 9.0f});
    engine.stepSeconds(1.0);
    ASSERT_FALSE(speeds.empty()) << "driving into a wall is a contact";
    // Only the first contact is compared, as the wall has already changed the speed by any later
    // one.
    EXPECT_NEAR(speeds.front(), 9.0f, 1.5f);
}

TEST_F(ImpactScene, TheVehicleAudioMakesTheTrucksSoundsAndOnlyHardImpactsSound) {
    truck->addComponent<VehicleStandardInput>()->setEnabled(false);
    truck->addComponent<VehicleAudio>();
    engine.stepFrames(3);
    VXSoundManager* m = truck->getComponent<VehicleAudio>()->soundManager();
    ASSERT_TRUE(m) << "the vehicle audio makes the sound manager at its first steps";
    EXPECT_EQ(m->transform().parent(), &truck->transform());
    EXPECT_TRUE(m->engineExt[1]->clip() == audio.clip(truckEngineClips("montsubishitow").exterior)) << "the truck's own engine";
    EXPECT_TRUE(m->engineInt[1]->clip() == audio.clip(truckEngineClips("montsubishitow").interior));
    // The fixture never sets this callback, so a filled one was installed by the vehicle audio.
    ASSERT_TRUE(vehicle->onImpact);
    struct Case {
        float speed;
        int wantImpacts;
    };
    // The counter adds up over the cases, so their order matters: 3.9 and exactly 4.0 leave it at
    // 0, 4.1 makes it 1 and 12.0 makes it 2.
    for (const Case& c : {Case{3.9f, 0}, Case{4.0f, 0}, Case{4.1f, 1}, Case{12.0f, 2}}) {
        vehicle->onImpact(c.speed);
        EXPECT_EQ(m->indiceDamage, c.wantImpacts) << c.speed << " m/s";
    }
}

}  // namespace
