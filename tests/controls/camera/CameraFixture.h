/*
 * Gives the camera tests a world to run in: an engine with input, a simulated player, a truck
 * skeleton made of bare transforms, and a main camera carrying the vehicle camera. A test builds a
 * truck and a camera, sets the feeder's callback when it needs key or pointer events, then steps
 * frames and reads the camera's transform. The build platform and two static camera hooks outlive
 * a test, so the fixture sets them before each one and puts them back or clears them after.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "controls/camera/VehicleCameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SceneCamera.h"
#include "toolkit/VXBuildConfig.h"

// Runs a callback each frame once the frame's input has been read, to feed pointers, fingers and
// keys as a player would.
struct InputFeeder : engine::EngineSystem {
    engine::Engine& engine;
    std::function<void(engine::Input&)> feed;
    engine::InputSystem& input;
    // Registers itself with the engine and leaves again in the destructor, so the engine must
    // outlive this object.
    InputFeeder(engine::Engine& e, engine::InputSystem& i) : engine(e), input(i) { engine.addSystem(this); }
    ~InputFeeder() override { engine.removeSystem(this); }
    void frameStart() override {
        // Calling an empty std::function throws, so frames without a callback are skipped. The
        // callback stays in place and runs every frame until it is replaced or set to nullptr.
        if (feed) feed(input.input());
    }
};

// A stand-in truck as the truck templates build it: origin on the ground under the front bumper,
// +z forward, with the children the cameras look for.
struct StandInTruck {
    engine::GameObject* root = nullptr;
    engine::GameObject* com = nullptr;
    engine::GameObject* seat = nullptr;
    engine::GameObject* menuPivot = nullptr;
    engine::GameObject* menuPivotChild = nullptr;

    static constexpr engine::vec3 kCoM{0.0f, 1.2f, -3.5f};
    static constexpr engine::vec3 kSeat{-0.6f, 2.3f, -1.1f};

    explicit StandInTruck(engine::World& w, const engine::vec3& position = engine::vec3(0.0f)) {
        root = w.createObject("Truck");
        root->transform().setPosition(position);
        com = w.createObject("CoM", &root->transform());
        com->transform().setLocalPosition(kCoM);
        engine::GameObject* body = w.createObject("Body", &root->transform());
        // Body has no offset of its own, so kSeat is also the seat's position relative to the
        // truck's root.
        seat = w.createObject("DriverFrontPos", &body->transform());  // deeper than a direct child
        seat->transform().setLocalPosition(kSeat);
        menuPivot = w.createObject("CameraMenuPivot", &root->transform());
        menuPivot->transform().setLocalPosition({0.0f, 1.0f, -3.0f});
        menuPivotChild = w.createObject("Arm", &menuPivot->transform());
        menuPivotChild->transform().setLocalPosition({6.0f, 2.0f, 6.0f});
        menuPivotChild->transform().setLocalEulerAngles({10.0f, 225.0f, 0.0f});
    }
};

struct CameraFixture : ::testing::Test {
    // The order of these members matters: the feeder refers to the engine and the input system, so
    // both must be constructed before it. Destruction runs the other way round, so the feeder can
    // still unregister from a live engine.
    engine::Engine engine;
    engine::InputSystem inputSystem{engine};
    InputFeeder feeder{engine, inputSystem};
    // Initialised before the constructor body overwrites the platform, so it holds the value to
    // restore.
    VXPlatformTarget savedTarget = VXBuildConfig::BUILD_PLATFORM;

    CameraFixture() {
        engine::Log::setPrintLevel(engine::LogLevel::Off);
        engine::Log::clear();
        VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Linux_Desktop;
        VehicleCameraController::vehicleCabineController = nullptr;
        VehicleCameraController::pointerOverUI = nullptr;
    }
    ~CameraFixture() override {
        VXBuildConfig::BUILD_PLATFORM = savedTarget;
        // Tests put lambdas here that capture the fixture or its locals; left in place, they would
        // refer to dead objects in the next test.
        VehicleCameraController::vehicleCabineController = nullptr;
        VehicleCameraController::pointerOverUI = nullptr;
    }

    engine::World& world() { return engine.world(); }
    engine::Input& input() { return inputSystem.input(); }

    // The main camera with its vehicle camera, under `parent` when given.
    VehicleCameraController* makeVehicleCamera(engine::Transform* parent = nullptr) {
        engine::GameObject* cam = world().createObject("Main Camera", parent);
        cam->setTag("MainCamera");
        cam->addComponent<engine::SceneCamera>();
        return cam->addComponent<VehicleCameraController>();
    }

    void frames(int n) { engine.stepFrames(n); }
    void seconds(double s) { engine.stepSeconds(s); }
    static constexpr float kFrame = 1.0f / 60.0f;
};
