/*
 * Gives driving tests a small world to run in: an engine with its systems, a road with grass
 * around it, and trucks made from templates. A test asks for the road and a truck, then steps the
 * engine and looks at the result. Settings held in statics outlive the engine, so they are reset
 * before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/Layers.h"
#include "content/vehicles/VehicleContent.h"
#include "controls/AxisButtonsControler.h"
#include "controls/ControlModeController.h"
#include "gameplay/DrivingSetup.h"
#include "controls/HUDControllers.h"
#include "gameplay/GameController.h"
#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "toolkit/VXBuildConfig.h"
#include "truck/DieselControl.h"
#include "truck/ToggleHandBrake.h"

// A headless engine with physics, input, the layer plan and the vehicle templates; the process-wide
// driving values are put back to their start values around each test.
struct DriverControlsFixture : ::testing::Test {
    // Declared before the systems because they are constructed with a reference to it; members are
    // destroyed in reverse order, so the engine also outlives them.
    engine::Engine engine;
    engine::PhysicsSystem physics{engine};
    engine::RenderSystem render{engine, std::make_unique<engine::NullRenderer>()};
    engine::InputSystem inputSystem{engine};
    // Read before the test body can call mobile(), so the destructor can put the real target back.
    VXPlatformTarget savedTarget = VXBuildConfig::BUILD_PLATFORM;

    DriverControlsFixture() {
        engine::Log::setPrintLevel(engine::LogLevel::Off);
        // Physics runs 50 steps to the second, so tests that count seconds get the same number of
        // steps on any machine.
        engine.time().fixedDeltaTime = 0.02f;
        shared::layers::configureCollisions(physics);
        // Must come before truck(), which looks its templates up by name.
        content::vehicles::registerVehicleTemplates();
        engine.world().createScene("Driving", 0);
        resetGlobals();
    }
    ~DriverControlsFixture() override {
        VXBuildConfig::BUILD_PLATFORM = savedTarget;
        resetGlobals();
    }
    // A static that a driving test changes has to be listed here, or its value carries over into
    // the next test of the same process.
    static void resetGlobals() {
        AxisButtonsControler::numberDirection = 0;
        AxisButtonsControler::fowardInput = true;
        ControlModeController::controlMode = ControlModeController::JOYSTICK;
        HUDControllers::sensibilityJoystick = 35.0f;
        HUDControllers::sensibilityAccelerometer = 0.0f;
        DieselControl::canAccelerate = true;
        DieselControl::canLostDiesel = false;
        ToggleHandBrake::isOnHandBrake = false;
        GameController::inGame = false;
        navigation::PathFinder::path.clear();
        // The waypoint is an index into the path, so it goes back to -1 together with the clearing
        // above.
        navigation::PathFinder::lastWaypoint = -1;
    }
    void mobile(bool on) {
        VXBuildConfig::BUILD_PLATFORM = on ? VXPlatformTarget::Android_GooglePlay : VXPlatformTarget::Linux_Desktop;
    }
    engine::Input& input() { return inputSystem.input(); }

    // A straight "Road" mesh along +z from z = -50 to `length`, with a road volume over it.
    engine::GameObject* road(float halfWidth = 6.0f, float length = 600.0f) {
        using namespace engine;
        GameObject* r = engine.world().createObject("Road");
        r->setTag("Road");
        r->setLayer(shared::layers::Road);
        auto mesh = std::make_shared<MeshShape>();
        mesh->vertices = {{-halfWidth, 0, -50}, {halfWidth, 0, -50}, {halfWidth, 0, length}, {-halfWidth, 0, length}};
        // Both triangles are wound so that their normals point up, towards the truck.
        mesh->indices = {0, 2, 1, 0, 3, 2};
        r->addComponent<MeshCollider>()->mesh = mesh;
        GameObject* v = engine.world().createObject("RoadVolume");
        v->setLayer(shared::layers::RoadVolume);
        // With the default length of 600 the centre is at z = 275 and the box is 650 long, which
        // covers -50 to 600 like the mesh. In height it reaches from -0.5 to 3.5.
        v->transform().setPosition({0, 1.5f, (length - 50.0f) * 0.5f});
        auto* box = v->addComponent<BoxCollider>();
        // As a trigger it detects the truck without holding it up; the mesh does that.
        box->isTrigger = true;
        box->size = {halfWidth * 2.0f, 4.0f, length + 50.0f};
        // Grass either side, so a truck that leaves the road still stands on something.
        GameObject* g = engine.world().createObject("Grass");
        g->setLayer(shared::layers::Terrain);
        // The box is 1 high, so its top is at -0.05, just under the road surface at 0, and the
        // truck on the road rests on the mesh. It covers z from -150 to 650.
        g->transform().setPosition({0, -0.55f, 250});
        g->addComponent<BoxCollider>()->size = {400, 1, 800};
        return r;
    }

    // A truck from its template with the driver controls; its trailer hitched when it pulls one.
    engine::GameObject* truck(const std::string& id, engine::vec3 at = {0, 0.3f, 0}) {
        using namespace engine;
        GameObject* t = Templates::instantiate(engine.world(), std::string(content::vehicles::kTruckPrefix) + id);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the caller gets null.
        EXPECT_NE(t, nullptr) << id;
        if (!t) return nullptr;
        t->transform().setPosition(at);
        gameplay::driving::attachDriverControls(*t);
        // An empty name means that this truck pulls nothing. The truck is already in place by now,
        // so the trailer is hitched to it where it stands.
        const std::string trailer = content::vehicles::trailerNameFor(id);
        if (!trailer.empty()) {
            GameObject* tr = Templates::instantiate(engine.world(), std::string(content::vehicles::kTrailerPrefix) + trailer);
            if (tr) content::vehicles::hitchTrailer(*t, *tr);
        }
        return t;
    }
};
