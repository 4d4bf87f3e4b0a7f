/*
 * Renders a single frame of the route line with a real GL renderer and judges the picture by
 * counting blue pixels. The network file, the resource roots and the world offset have to be in
 * place before the finder is built, and the mission has to begin before the frame is stepped.
 * Engine and renderer live in an inner block, so they are gone before the roots are restored, the
 * static path is cleared and the directory is deleted.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "gameplay/VXGameManager.h"
#include "navigation/NavigationSceneBuilder.h"
#include "navigation/NetworkBuilder.h"
#include "navigation/NetworkFile.h"
#include "navigation/PathFinder.h"
#include "navigation/VXBezier.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "render/GLTestContext.h"

namespace navigation {
namespace {

using glm::vec3;

// The route line as the driver sees it from the chase camera, with the world shifted far from where
// the network is stored: it must lie on the road ahead, bending right with the curve.
TEST(RouteLineScreenshot, LineLiesOnTheRoadAheadAfterAWorldShift) {
    GLTestContext gl;
    // Stands before the directory, the roots and the offset are touched, so a stop at this point
    // leaves nothing to undo.
    REQUIRE_GL(gl);
    engine::Log::setPrintLevel(engine::LogLevel::Off);
    const vec3 offset(2400.0f, 0.0f, -900.0f);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("haulier_routeline_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "world");
    std::vector<vec3> positions;
    // Five points 15 m apart form a straight from z = 0 to z = 60 in the scene; the two points
    // after it lead off towards +x.
    for (int i = 0; i < 5; ++i) positions.push_back(offset + vec3(0, 0, 15.0f * static_cast<float>(i)));
    positions.push_back(offset + vec3(30, 0, 95));
    positions.push_back(offset + vec3(70, 0, 100));
    std::vector<testing::Link> links;
    for (std::size_t i = 0; i < positions.size(); ++i) links.push_back({i + 1 < positions.size() ? int(i) + 1 : -1});
    std::vector<WaypointListItem> network = testing::makeNetwork(positions, links);
    network[4].bezier = true;
    // The first control point lies straight ahead on +z, so the curve leaves the straight without
    // a kink before it bends.
    network[4].positionsBezier = VXBezier::CalculateCubicBezierPoint(10, network[4].position, network[4].position + vec3(0, 0, 15),
                                                                     network[5].position + vec3(-15, 0, -3), network[5].position);
    ASSERT_TRUE(saveNetworkFile((dir / "world" / "network.json").string(), network));
    const auto savedRoots = engine::Resources::roots();
    engine::Resources::setRoots({dir});

    {
        engine::Engine engine;
        // The renderer moves out of the test context here, while the window stays behind and is
        // used for the swap below.
        engine::RenderSystem render(engine, std::move(gl.renderer), gl.window->drawableSize());
        engine::World& world = engine.world();
        world.createScene("Route", 0);
        VXGameManager::offset = offset;

        engine::GameObject* ground = world.createObject("Ground");
        auto* mesh = ground->addComponent<engine::MeshRenderer>();
        mesh->mesh = render.world().createMesh(engine::meshes::plane({600, 600}, 4));
        engine::Material grey(engine::ShaderKind::Lit);
        // Nearly equal channels keep the ground apart from the line in the colour test below.
        grey.setColor("_Color", {0.42f, 0.42f, 0.40f, 1.0f});
        mesh->setSharedMaterial(render.world().createMaterial(grey));

        PathFinder* finder = buildRouteFinder(world)->getComponent<PathFinder>();
        engine::GameObject* truck = world.createObject("Truck");
        engine::GameObject* cameraObject = world.createObject("Camera");
        cameraObject->setTag("MainCamera");
        cameraObject->addComponent<engine::SceneCamera>()->fieldOfView = 60.0f;
        cameraObject->transform().setPosition({0, 30, -25});
        // The camera stands at x = 0 and looks at z = 50, a point on the straight 10 m before the
        // curve. The straight therefore runs along the middle column, and the centre pixel must
        // show the line.
        cameraObject->transform().lookAt({0, 0, 50});

        finder->beginMission(0, 6, truck);
        engine.stepHeadless();
        engine::Image shot;
        // Read before the swap, because GL leaves the back buffer undefined afterwards.
        ASSERT_TRUE(render.readPixels(shot));
        gl.window->swapBuffers();
        // Written ahead of the colour checks, so the picture is available even when they fail.
        if (const char* out = std::getenv("HAULIER_ROUTE_SHOT")) engine::writePng(out, shot);

        auto blue = [&](int x, int y) {
            const auto p = shot.pixel(x, y);
            // A pixel of 40, 110, 220 passes; one of 150, 190, 230 fails on both its red and its
            // narrow lead of blue over green.
            return p.r < 70 && p.b > 170 && p.b > p.g + 50;  // the line, not the paler sky
        };
        const int w = shot.width, h = shot.height;
        EXPECT_TRUE(blue(w / 2, h * 3 / 4)) << "on the road just ahead of the truck";
        EXPECT_TRUE(blue(w / 2, h / 2)) << "farther along the straight";
        EXPECT_FALSE(blue(w / 5, h * 3 / 4)) << "road beside the line";
        int blueRight = 0, blueLeft = 0;
        // Covers the upper half of the image, the far part of the road, and samples every second
        // pixel both ways, so one hit stands for about four pixels. The 40 pixels on either side
        // of the middle are left out because the straight runs there.
        for (int y = 0; y < h / 2; y += 2) {
            for (int x = 0; x < w; x += 2) {
                if (!blue(x, y)) continue;
                if (x > w / 2 + 40) ++blueRight;
                if (x < w / 2 - 40) ++blueLeft;
            }
        }
        EXPECT_GT(blueRight, 20) << "the curve bends right";
        EXPECT_EQ(blueLeft, 0);
        VXGameManager::offset = vec3(0.0f);
    }
    engine::Resources::setRoots(savedRoots);
    // The path is static and outlives the finder, so it is emptied for the tests that follow.
    PathFinder::path.clear();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace navigation
