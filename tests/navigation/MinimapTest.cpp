/*
 * Runs the HUD minimap against a live engine with a null renderer and checks what it would show:
 * the part of the map picture in view, the arrow's turn and the route line. The fixture builds the
 * minimap through the same builder function as the content code and links it to a pause menu and a
 * PathFinder. Tests then place a truck, let the minimap find it, step frames and read the widgets.
 * The world offset and the game's pause are shared beyond one test, so the fixture puts both back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/ui/MinimapBuilder.h"
#include "shared/UIBuild.h"
#include "gameplay/VXGameManager.h"
#include "navigation/PathFinder.h"
#include "navigation/VXMinimap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPolylineDrawer.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace {

// engine comes before render because render is constructed from it, and members are destroyed in
// reverse order.
struct Minimap : ::testing::Test {
    Engine engine;
    RenderSystem render{engine, std::make_unique<NullRenderer>()};
    VXMinimap* minimap = nullptr;
    navigation::PathFinder* finder = nullptr;
    GameObject* pause = nullptr;

    Minimap() {
        Log::setPrintLevel(LogLevel::Off);
        engine.world().createScene("Map", 0);
        VXGameManager::offset = vec3(0.0f);
        finder = engine.world().createObject("PathFinder")->addComponent<navigation::PathFinder>();
        GameObject* canvas = shared::uibuild::canvas("HUDS");
        GameObject* corner = &shared::uibuild::rect(canvas, "Minimap", {0.0f, 0.0f}, {130, 110}, {220, 180})->gameObject();
        pause = &shared::uibuild::rect(canvas, "MenuPause", {0.5f, 0.5f}, {0, 0}, {1280, 720})->gameObject();
        pause->setActive(false);
        minimap = corner->addComponent<VXMinimap>();
        content::ui::buildMinimap(*minimap, *corner);
        minimap->MenuPause = pause;
        minimap->pathFinder = finder;
    }
    ~Minimap() override {
        VXGameManager::offset = vec3(0.0f);
        // The last test stops the clock through the pause map; this makes sure that no later test
        // starts paused.
        VXTools::PauseGame(false);
    }
    // Takes a position in the stored frame and places the truck in the scene frame, using the
    // world offset of that moment, so set the offset before calling. The heading is in degrees
    // about y.
    GameObject* truck(vec3 stored, float heading) {
        GameObject* t = engine.world().createObject("Truck");
        t->addComponent<VehicleController>();
        t->transform().setPosition(VXGameManager::toScene(stored));
        t->transform().setRotation(math::fromEuler(vec3(0.0f, heading, 0.0f)));
        return t;
    }
    UIRect window() const { return minimap->map.get()->uvRect(); }
};

}  // namespace

// The window is the truck's stored position over the terrain, less half the window: the truck sits in
// its centre whatever the world offset.
TEST_F(Minimap, WindowFollowsTheTruckInTheStoredFrame) {
    struct Case { vec3 stored; vec3 offset; float u; float v; };
    // u = (x + 9750) / 19200 - 0.15 and v = (z + 7350) / 14400 - 0.15, where 0.15 is half the 0.3
    // window. For x = 9450 that is 19200 / 19200 - 0.15 = 0.85. The second and third cases differ
    // only in the offset and must agree.
    const Case cases[] = {
        {{-9750, 0, -7350}, {0, 0, 0}, -0.15f, -0.15f},  // the picture's lower left corner
        {{0, 0, 0}, {0, 0, 0}, 9750.0f / 19200.0f - 0.15f, 7350.0f / 14400.0f - 0.15f},
        {{0, 0, 0}, {3000, 0, -1500}, 9750.0f / 19200.0f - 0.15f, 7350.0f / 14400.0f - 0.15f},
        {{9450, 0, 7050}, {0, 0, 0}, 0.85f, 0.85f},  // the upper right corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.x << " " << c.stored.z << " offset " << c.offset.x);
        VXGameManager::offset = c.offset;
        GameObject* t = truck(c.stored, 0.0f);
        minimap->searchVehicle();
        engine.stepFrames(2);
        EXPECT_NEAR(window().min.x, c.u, 1e-4f);
        EXPECT_NEAR(window().min.y, c.v, 1e-4f);
        EXPECT_FLOAT_EQ(window().size.x, 0.3f);
        EXPECT_FLOAT_EQ(window().size.y, 0.3f);
        // Leaves one truck at a time, so that the next searchVehicle cannot pick up the old one.
        engine.world().destroy(t);
        engine.stepFrames(1);
    }
}

TEST_F(Minimap, ArrowTurnsAgainstTheHeadingAndWaitsForATruck) {
    engine.stepFrames(3);
    EXPECT_EQ(minimap->currentVehicle.get(), nullptr) << "no truck yet: nothing to follow";
    GameObject* t = truck({0, 0, 0}, 90.0f);
    engine.stepFrames(30);  // the 0.3 s search finds it
    EXPECT_EQ(minimap->currentVehicle.get(), t);
    // A turn of -90 degrees reads back as 270.
    const vec3 e = math::toEuler(minimap->arrow.get()->transform().localRotation());
    EXPECT_NEAR(e.z, 270.0f, 0.01f) << "rotation -(90 + testAngle) about the screen's normal";
}

TEST_F(Minimap, HudMapDrawsFiftyPointsAndThePauseMapAllOfThem) {
    truck({0, 0, 0}, 0.0f);
    minimap->searchVehicle();
    engine.stepFrames(1);
    auto& points = finder->guidance().minimapPoints;
    for (int i = 0; i < 80; ++i) points.push_back(vec3(static_cast<float>(10 * i), 0.0f, 5.0f));
    minimap->DrawPath();
    EXPECT_EQ(minimap->lineRenderer.get()->points().size(), 50u);
    const vec2 first = minimap->lineRenderer.get()->points().front();
    // Map point = (x + 9750, z + 7350) / 5.625. The first route point is (0, 5), hence 7355 and
    // about (1733.3, 1307.6).
    EXPECT_NEAR(first.x, 9750.0f / 5.625f, 1e-3f);
    EXPECT_NEAR(first.y, 7355.0f / 5.625f, 1e-3f);

    pause->setActive(true);
    // The argument reads the other way round from what one may expect: false opens the large map
    // and pauses, true returns to the HUD. The map widget is moved under the pause menu rather
    // than built twice.
    minimap->openGPSonPause(false);
    engine.stepFrames(2);
    EXPECT_TRUE(minimap->pauseGame);
    EXPECT_EQ(engine.time().timeScale, 0.0f) << "the large map pauses the game";
    EXPECT_EQ(minimap->lineRenderer.get()->points().size(), 80u);
    EXPECT_EQ(minimap->reference.get()->transform().parent(), &pause->transform());

    // The pause menu object is still active here, so it is this call that resumes the clock and
    // moves the map back.
    minimap->openGPSonPause(true);
    engine.stepFrames(2);
    EXPECT_FALSE(minimap->pauseGame);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_EQ(minimap->reference.get()->transform().parent(), &minimap->gameObject().transform());
}
