#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/camera/DrivingCamera.h"
#include "controls/camera/VehicleCameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Image.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "render/GLTestContext.h"
#include "toolkit/VXBuildConfig.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A stand-in truck made of boxes: origin on the ground under the front bumper, +z forward, a red
// cab, an orange box body, the children the driving camera looks for, and a cab interior that the
// camera's cab switch shows in the driver's seat (the exterior goes then).
struct BoxTruck {
    GameObject* root = nullptr;
    GameObject* exterior = nullptr;
    GameObject* interior = nullptr;

    BoxTruck(World& w, RenderWorld& rw) {
        root = w.createObject("Truck");
        auto part = [&](GameObject* parent, const char* name, MeshData mesh, vec4 colour, vec3 at) {
            GameObject* o = w.createObject(name, &parent->transform());
            o->transform().setLocalPosition(at);
            Material m(ShaderKind::Lit);
            m.setColor("_Color", colour);
            auto* r = o->addComponent<MeshRenderer>();
            r->mesh = rw.createMesh(std::move(mesh), name);
            r->sharedMaterial = rw.createMaterial(m);
            return o;
        };
        part(root, "Chassis", meshes::box({2.3f, 0.5f, 9.4f}), {0.15f, 0.15f, 0.17f, 1}, {0.0f, 0.85f, -4.8f});
        exterior = w.createObject("CabExterior", &root->transform());
        part(exterior, "Cab", meshes::box({2.5f, 2.2f, 2.2f}), {0.8f, 0.1f, 0.08f, 1}, {0.0f, 2.2f, -1.2f});
        part(exterior, "Windscreen", meshes::box({2.2f, 0.8f, 0.05f}), {0.1f, 0.14f, 0.2f, 1}, {0.0f, 2.75f, -0.08f});
        part(root, "Body", meshes::box({2.5f, 2.8f, 6.5f}), {0.95f, 0.5f, 0.1f, 1}, {0.0f, 2.6f, -6.1f});
        for (float z : {-1.4f, -6.4f, -8.1f}) {
            for (float x : {-1.1f, 1.1f}) {
                GameObject* wheel = part(root, "Wheel", meshes::cylinder(0.5f, 0.4f), {0.05f, 0.05f, 0.05f, 1},
                                         {x, 0.5f, z});
                wheel->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
            }
        }
        interior = w.createObject("CabInterior", &root->transform());
        part(interior, "Dashboard", meshes::box({2.3f, 0.35f, 0.5f}), {0.2f, 0.19f, 0.18f, 1}, {0.0f, 1.95f, -0.4f});
        GameObject* wheel = part(interior, "SteeringWheel", meshes::cylinder(0.22f, 0.05f), {0.05f, 0.05f, 0.05f, 1},
                                 {-0.6f, 2.05f, -0.65f});
        wheel->transform().setLocalEulerAngles({-60.0f, 0.0f, 0.0f});
        interior->transform().setLocalScale(vec3(0.0f));

        w.createObject("CoM", &root->transform())->transform().setLocalPosition({0.0f, 1.2f, -3.5f});
        w.createObject("DriverFrontPos", &root->transform())->transform().setLocalPosition({-0.6f, 2.35f, -1.0f});
        GameObject* pivot = w.createObject("CameraMenuPivot", &root->transform());
        w.createObject("Arm", &pivot->transform());
    }

    void showCab(bool inside) {
        interior->transform().setLocalScale(vec3(inside ? 1.0f : 0.0f));
        exterior->transform().setLocalScale(vec3(inside ? 0.0f : 1.0f));
    }
};

void buildRoadside(World& w, RenderWorld& rw) {
    auto object = [&](const char* name, MeshData mesh, vec4 colour, vec3 at, bool isStatic = true) {
        GameObject* o = w.createObject(name);
        o->transform().setPosition(at);
        Material m(ShaderKind::Lit);
        m.setColor("_Color", colour);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = rw.createMesh(std::move(mesh), name);
        r->sharedMaterial = rw.createMaterial(m);
        r->isStatic = isStatic;
    };
    object("Ground", meshes::plane({1200, 1200}, 8), {0.42f, 0.55f, 0.3f, 1}, {0.0f, 0.0f, 0.0f});
    object("Road", meshes::roadRibbon({{0, 0.02f, -200}, {0, 0.02f, 600}}, 8.0f), {0.3f, 0.3f, 0.32f, 1}, vec3(0.0f));
    for (int i = -6; i < 30; ++i) {
        const float z = float(i) * 18.0f;
        object("Tree", meshes::cylinder(1.4f, 6.0f, 10), {0.16f, 0.36f, 0.14f, 1}, {-9.0f, 3.0f, z});
        object("Post", meshes::box({0.3f, 1.2f, 0.3f}), {0.95f, 0.95f, 0.9f, 1}, {5.0f, 0.6f, z + 9.0f});
    }
    GameObject* sun = w.createObject("Sun");
    sun->transform().setRotation(math::lookRotation({0.5f, -0.75f, 0.4f}));
    sun->addComponent<SceneLight>()->kind = LightKind::Directional;
}

// The red cab or the orange body, lit or in shade; nothing else in the scene is that warm.
bool isTruck(glm::u8vec4 p) { return p.r > 90 && p.r > p.g + 45 && p.r > p.b + 60; }

struct Framing {
    int truckPixels = 0;
    vec2 truckCentre{0.0f};  // 0..1 across the picture, y down
};

Framing measure(const Image& img) {
    Framing f;
    for (int y = 0; y < img.height; y += 2) {
        for (int x = 0; x < img.width; x += 2) {
            if (!isTruck(img.pixel(x, y))) continue;
            ++f.truckPixels;
            f.truckCentre += vec2(float(x) / float(img.width), float(y) / float(img.height));
        }
    }
    if (f.truckPixels) f.truckCentre /= float(f.truckPixels);
    f.truckPixels *= 4;
    return f;
}

}  // namespace

TEST(DrivingCameraScreenshot, EachDrivingModeFramesTheTruckAsItShould) {
    GLTestContext gl(960, 540);
    REQUIRE_GL(gl);
    Log::setPrintLevel(LogLevel::Off);
    const VXPlatformTarget savedTarget = VXBuildConfig::BUILD_PLATFORM;
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Linux_Desktop;
    const char* keep = std::getenv("HAULIER_CAMERA_SHOTS");
    const fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("haulier-cam-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        Engine engine;
        InputSystem input(engine);
        RenderSystem render(engine, std::move(gl.renderer), gl.window->drawableSize());
        RenderWorld& rw = render.world();
        rw.fog() = {true, rw.sky().horizon, 60.0f, 500.0f};
        // One creation batch, so that renderers come alive with their meshes set.
        engine.world().beginCreation();
        buildRoadside(engine.world(), rw);
        BoxTruck truck(engine.world(), rw);
        engine.world().endCreation();
        GameObject* camera = engine.world().createObject("Main Camera", &truck.root->transform());
        camera->setTag("MainCamera");
        camera->transform().setLocalPosition({6.0f, 3.0f, 8.0f});
        VehicleCameraController& cam = attachDrivingCamera(*camera, *truck.root);
        VehicleCameraController::vehicleCabineController = [&truck](bool inside) { truck.showCab(inside); };

        // Settle without drawing, then draw one frame.
        engine.removeSystem(&render);
        auto shoot = [&](const std::string& name) {
            // The renderer leaves face culling on from the last frame, which culls the next
            // frame's sky triangle; until it resets that itself, start each shot without it.
            glDisable(GL_CULL_FACE);
            engine.addSystem(&render);
            engine.stepHeadless();
            engine.removeSystem(&render);
            Image img;
            EXPECT_TRUE(render.readPixels(img));
            gl.window->swapBuffers();
            writePng((dir / (name + ".png")).string(), img);
            return img;
        };
        // The camera key, fed after the frame's input has been read, as a key press arrives.
        struct KeyFeed : EngineSystem {
            Input* in = nullptr;
            bool press = false;
            void frameStart() override {
                if (press) in->pressKey(Key::C);
                else in->releaseKey(Key::C);
                press = false;
            }
        } feed;
        feed.in = &input.input();
        engine.addSystem(&feed);
        auto cameraKey = [&] {
            feed.press = true;
            engine.stepHeadless();
        };

        engine.stepFrames(90);
        ASSERT_EQ(cam.mode, CameraMode::MouseOrbit);
        const Framing orbit = measure(shoot("orbit"));

        cameraKey();
        engine.stepFrames(90);
        ASSERT_EQ(cam.mode, CameraMode::Fixed);
        const Image seatImg = shoot("drivers_seat");
        const Framing seat = measure(seatImg);

        cameraKey();
        engine.stepFrames(240);
        ASSERT_EQ(cam.mode, CameraMode::SmoothFollow);
        const Framing chase = measure(shoot("chase"));

        const int total = seatImg.width * seatImg.height;
        // Orbit: from behind and above, the truck fills the middle of the picture.
        EXPECT_GT(orbit.truckPixels, total / 100) << "the cab shows";
        EXPECT_NEAR(orbit.truckCentre.x, 0.5f, 0.15f);
        EXPECT_NEAR(orbit.truckCentre.y, 0.5f, 0.2f);
        // Chase: the same from further back and higher up: a smaller truck.
        EXPECT_GT(chase.truckPixels, total / 200);
        EXPECT_NEAR(chase.truckCentre.x, 0.5f, 0.15f);
        // Driver's seat: no cab exterior in sight, the dashboard across the bottom, sky on top.
        EXPECT_LT(seat.truckPixels, total / 200);
        const auto dash = seatImg.pixel(seatImg.width / 2, seatImg.height - 4);
        EXPECT_LT(int(dash.r) + dash.g + dash.b, 3 * 90) << "dark dashboard at the bottom";
        const auto sky = seatImg.pixel(seatImg.width / 2, 4);
        EXPECT_GT(sky.b, sky.r) << "sky above the road";
        VehicleCameraController::vehicleCabineController = nullptr;
        engine.removeSystem(&feed);
        // The scene's meshes live in the render world: drop them while the GL context lives.
        for (Scene* s : engine.world().loadedScenes()) engine.world().unloadScene(*s);
    }
    VXBuildConfig::BUILD_PLATFORM = savedTarget;
    if (!keep) fs::remove_all(dir);
}
