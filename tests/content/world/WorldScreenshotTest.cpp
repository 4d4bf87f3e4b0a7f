/*
 * Renders a set of fixed views of the world from a driver's eye height and saves each as a PNG,
 * with rough colour checks on sky and road. Each shot gets its own GL context and scene. The
 * chosen tile or city is moved to the origin and its neighbours, cities, mountains, terrain and
 * sky dome are placed relative to it. Then the camera is set, two frames are drawn, and the scene
 * is unloaded before the next shot.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

#include "../../render/GLTestContext.h"
#include "WorldContentFixture.h"
#include "platform/render/SceneCamera.h"

using namespace engine;

namespace {

// A viewpoint given relative to a tile or city. For a tile, `eye` and `target` turn with the yaw
// of the cell that was found; for a city the yaw stays 0, so they are offsets along the world
// axes.
struct Shot {
    const char* name;
    const char* tile;   // first cell with this template, or a city's name
    bool city;
    glm::vec3 eye;      // tile frame
    glm::vec3 target;
    bool roofed = false;  // under a vault: no sky at the top
};

// Mountains of the places file near a point, as the spawner would show them.
void placeMountains(WorldContentFixture& f, glm::vec3 base, float radius) {
    // With exceptions turned off, a missing or broken file parses to a discarded value, and the
    // shot goes on without mountains.
    std::ifstream in(std::string(HAULIER_BIN_DIR) + "/assets/world/places.json");
    const auto places = nlohmann::json::parse(in, nullptr, false);
    if (places.is_discarded()) return;
    for (const auto& m : places["mountains"]) {
        const glm::vec3 p(m["position"][0].get<float>(), m["position"][1].get<float>(), m["position"][2].get<float>());
        // The distance is taken in world coordinates, before `base` is subtracted for the
        // placement.
        if (glm::length(p - base) > radius) continue;
        const glm::vec3 s(m["scale"][0].get<float>(), m["scale"][1].get<float>(), m["scale"][2].get<float>());
        f.place("Montanhas/" + m["name"].get<std::string>(), p - base, m["yaw"].get<float>(), s);
    }
}

}  // namespace

TEST_F(WorldContentFixture, DriversViewScreenshots) {
    // The check comes before any context is made, so a machine without the virtual display skips
    // the test instead of failing it.
    if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    const std::filesystem::path dir = std::filesystem::path(HAULIER_BIN_DIR) / "world-shots";
    std::filesystem::create_directories(dir);
    const Shot shots[] = {
        {"motorway", "MotorwayBend", false, {5.25f, 2.7f, -148.0f}, {30.0f, 1.5f, -20.0f}},
        {"country", "RoadStraight", false, {3.5f, 2.7f, -140.0f}, {3.5f, 1.8f, 0.0f}},
        {"city", "MUNICH", true, {-440.0f, 2.7f, -3.5f}, {-250.0f, 8.0f, -3.5f}},
        {"downtown", "MUNICH", true, {3.5f, 2.7f, -28.0f}, {40.0f, 30.0f, 150.0f}},
        {"paris", "PARIS", true, {-3.5f, 2.7f, -260.0f}, {60.0f, 40.0f, 60.0f}},
        {"pass", "MountainPass", false, {3.5f, 2.7f, -148.0f}, {3.5f, 6.0f, -60.0f}},
        {"tunnel", "Tunnel", false, {5.25f, 2.7f, -300.0f}, {5.25f, 3.0f, -150.0f}},
        {"tunnel-inside", "Tunnel", false, {5.25f, 2.7f, -90.0f}, {4.0f, 2.4f, 0.0f}, true},
        {"fuel", "FillingStation", false, {5.25f, 2.7f, -140.0f}, {12.0f, 1.5f, -20.0f}},
        {"lot", "ParkingLot", false, {3.5f, 2.7f, -120.0f}, {3.5f, 1.5f, 40.0f}},
    };
    for (const Shot& shot : shots) {
        GLTestContext gl(960, 540);
        // An ASSERT ends the whole test, so one failure here also drops the shots that follow.
        ASSERT_TRUE(gl.ok()) << gl.failure;
        // A fresh scene per shot: the 7 x 7 tiles around the cell, the terrain, mountains, sky.
        engine.world().setActiveScene(&engine.world().createScene(shot.name, 0));
        // World position of the subject. It is subtracted from everything placed below, which puts
        // the subject at the origin and the camera within a few hundred metres of it.
        glm::vec3 base(0);
        float yaw = 0;
        int ci = 0, cj = 0;
        const auto& cells = data().cells;
        if (shot.city) {
            const auto* c = data().city(shot.tile);
            ASSERT_NE(c, nullptr);
            base = c->position;
        } else {
            const auto it = std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c.prefabName == shot.tile; });
            ASSERT_NE(it, cells.end()) << shot.tile;
            base = it->position;
            yaw = it->yaw;
        }
        // Cells lie on a 300 m grid counted from the first cell. Rounding picks the nearest one,
        // as a city need not stand exactly on a cell: 640 m from the first cell is 2.13, so index
        // 2.
        ci = static_cast<int>(std::lround((base.x - cells.front().position.x) / 300.0f));
        cj = static_cast<int>(std::lround((base.z - cells.front().position.z) / 300.0f));
        // Near the edge of the grid some of these 49 cells may not exist, and others name no
        // template; both kinds are passed over.
        for (int a = -3; a <= 3; ++a)
            for (int b = -3; b <= 3; ++b)
                if (const auto* c = data().cell(ci + a, cj + b); c && !c->prefabName.empty())
                    place("Pistas/" + c->prefabName, c->position - base, c->yaw);
        for (const auto& c : data().cities)
            if (glm::length(c.position - base) < 1500.0f) place("Cidades/" + c.prefabName, c.position - base);
        placeMountains(*this, base, 2500.0f);
        GameObject* terrain = content::world::buildTerrain(engine.world());
        terrain->transform().setPosition(data().terrainPosition - base);
        // The subject is at the origin, so turning by its yaw is enough to bring the tile-frame
        // points into the scene, with no offset to add.
        const quat q = math::fromEuler({0, yaw, 0});
        const glm::vec3 eye = q * shot.eye, target = q * shot.target;
        GameObject* dome = content::world::buildSkyDome(engine.world());
        // The dome is centred over the eye rather than the tile, but keeps its base at height 0.
        dome->transform().setPosition({eye.x, 0, eye.z});
        // Setting NO_DOME in the environment, to any value, draws the shots without the dome.
        if (std::getenv("NO_DOME")) dome->setActive(false);
        GameObject* cam = engine.world().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(eye);
        cam->transform().lookAt(target);
        auto* camera = cam->addComponent<SceneCamera>();
        camera->fieldOfView = 60.0f;
        // Mountains are placed up to 2500 m from the base and the farthest eye is about 440 m from
        // it, so their origins are at most 2940 m away, inside this range.
        camera->farClipPlane = 3000.0f;
        engine.stepFrames(1);
        std::printf("[ shot ] %s: %zu cameras, %zu static batches\n", shot.name, render.world().camerasInDrawOrder().size(), render.world().staticBatches().size());
        // The image of this first frame is dropped. The counts printed, the pixels checked and the
        // file saved all come from the second one.
        gl.frame(render.world());
        const Image img = gl.frame(render.world());
        std::printf("[ shot ] %s: %d draw calls, %d triangles, gl error %x\n", shot.name, gl.renderer->lastFrame().drawCalls,
                    gl.renderer->lastFrame().triangles, glGetError());
        ASSERT_GT(img.width, 0);
        writePng((dir / (std::string(shot.name) + ".png")).string(), img);
        // Row 0 is the top of the image, so row 4 looks at the sky and the sixth row from the
        // bottom at the road.
        const auto sky = img.pixel(img.width / 2, 4);
        if (!shot.roofed) {
            EXPECT_GT(sky.b, sky.r) << shot.name << ": sky at the top";
        }
        // Close red and blue values stand for grey here; green is not looked at.
        const auto road = img.pixel(img.width / 2, img.height - 6);
        EXPECT_LT(std::abs(int(road.r) - int(road.b)), 40) << shot.name << ": grey road below the eye";
        // The scene goes before the next pass, so that its objects do not add to the next shot.
        engine.world().unloadScene(*engine.world().activeScene());
        engine.stepFrames(1);
    }
}
