// Frame time of a scene the size of the 7 x 7 tile world at 1280 x 720 under a private Xvfb.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/VirtualDisplay.h"
#include "platform/render/Window.h"

using namespace engine;

namespace {

constexpr int kTiles = 7;
constexpr float kTile = 300.0f;

float hills(float x, float z) { return 6.0f * std::sin(x * 0.013f) * std::cos(z * 0.011f) + 2.0f * std::sin(x * 0.05f + z * 0.03f); }

MaterialHandle lit(RenderWorld& w, glm::vec4 colour) {
    Material m(ShaderKind::Lit);
    m.setColor("_Color", colour);
    return w.createMaterial(m);
}

void buildScene(RenderWorld& w) {
    const MaterialHandle grass = lit(w, {0.42f, 0.55f, 0.3f, 1}), road = lit(w, {0.25f, 0.25f, 0.27f, 1});
    const MaterialHandle walls[] = {lit(w, {0.8f, 0.75f, 0.65f, 1}), lit(w, {0.6f, 0.35f, 0.3f, 1})};
    w.material(road)->setFloat("_WetDry", 0.3f);
    const MeshHandle building = w.createMesh(meshes::box({1, 1, 1}));
    for (int tz = 0; tz < kTiles; ++tz)
        for (int tx = 0; tx < kTiles; ++tx) {
            const glm::vec3 origin(float(tx) * kTile, 0, float(tz) * kTile);
            MeshInstance t;
            t.isStatic = true;
            t.mesh = w.createMesh(meshes::terrainPatch({kTile, kTile}, 16,
                                                       [&](float x, float z) { return hills(x + origin.x, z + origin.z) - 0.5f; }));
            t.material = grass;
            t.world = glm::translate(glm::mat4(1.0f), origin);
            w.createInstance(t);
            std::vector<glm::vec3> centreLine;
            for (int i = 0; i <= 30; ++i) {
                const float z = float(i) * 10.0f;
                centreLine.push_back(origin + glm::vec3(150.0f + 20.0f * std::sin(z * 0.02f), 0, z));
            }
            for (auto& p : centreLine) p.y = hills(p.x, p.z) + 0.1f;
            t.mesh = w.createMesh(meshes::roadRibbon(centreLine, 8.0f));
            t.material = road;
            t.world = glm::mat4(1.0f);
            w.createInstance(t);
            for (int b = 0; b < 6; ++b) {
                const glm::vec3 size(12.0f + float(b) * 2, 8.0f + float((b * 7 + tx) % 5) * 6, 14);
                const glm::vec3 p = origin + glm::vec3(40.0f + float(b % 3) * 30, 0, 60.0f + float(b / 3) * 150);
                t.mesh = building;
                t.material = walls[(b + tx + tz) % 2];
                t.world = glm::scale(glm::translate(glm::mat4(1.0f), p + glm::vec3(0, size.y * 0.5f + hills(p.x, p.z), 0)), size);
                w.createInstance(t);
            }
        }
    // Repeated dynamic objects: trees and cars, drawn instanced.
    MeshData tree = meshes::cylinder(0.3f, 4.0f, 8);
    appendMesh(tree, meshes::cylinder(2.0f, 5.0f, 12), glm::translate(glm::mat4(1.0f), glm::vec3(0, 4.5f, 0)));
    const MeshHandle treeMesh = w.createMesh(tree), carMesh = w.createMesh(meshes::box({2, 1.5f, 4.5f}));
    const MaterialHandle leaves = lit(w, {0.2f, 0.4f, 0.18f, 1}), paint = lit(w, {0.1f, 0.3f, 0.8f, 1});
    for (int i = 0; i < 260; ++i) {
        MeshInstance t;
        t.mesh = treeMesh;
        t.material = leaves;
        const glm::vec3 p(std::fmod(float(i) * 97.3f, kTile * kTiles), 0, std::fmod(float(i) * 211.7f, kTile * kTiles));
        t.world = glm::translate(glm::mat4(1.0f), p + glm::vec3(0, hills(p.x, p.z) + 2, 0));
        w.createInstance(t);
    }
    for (int i = 0; i < 40; ++i) {
        MeshInstance t;
        t.mesh = carMesh;
        t.material = paint;
        const glm::vec3 p(float(i % kTiles) * kTile + 150.0f, 0, float(i) * 50.0f);
        t.world = glm::translate(glm::mat4(1.0f), p + glm::vec3(0, hills(p.x, p.z) + 0.8f, 0));
        w.createInstance(t);
    }
    LineRenderer route;
    route.alignment = LineAlignment::Flat;
    route.width = 2.0f;
    route.colour = {0.1f, 0.5f, 1.0f, 0.8f};
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p(3 * kTile + 150.0f + 20.0f * std::sin(float(i) * 0.2f), 0, float(i) * 10.0f);
        route.points.push_back(p + glm::vec3(0, hills(p.x, p.z) + 0.3f, 0));
    }
    w.createLine(route);
    ParticleSettings smoke;
    smoke.rate = 60;
    smoke.maxParticles = 300;
    smoke.speed = 2;
    smoke.colour = {0.5f, 0.5f, 0.5f, 0.6f};
    const EmitterHandle e = w.createEmitter(smoke, 9);
    w.emitter(e)->transform = glm::translate(glm::mat4(1.0f), glm::vec3(3 * kTile + 150.0f, 10, 3 * kTile + 150.0f));
}

}  // namespace

int main() {
    if (!VirtualDisplay::available()) {
        std::puts("bench_render: Xvfb is not installed");
        return 1;
    }
    VirtualDisplay display(1280, 720);
    WindowSettings ws;
    ws.vsync = false;
    Window window(ws);
    auto renderer = window.isOpen() ? GLRenderer::create() : nullptr;
    if (!display.isRunning() || !renderer) {
        std::puts("bench_render: no GL window");
        return 1;
    }
    RenderWorld world;
    buildScene(world);
    Camera cam;
    cam.farClip = 1000.0f;
    const CameraHandle ch = world.createCamera(cam);
    std::size_t triangles = 0;
    world.instances().forEach([&](InstanceHandle, const MeshInstance& i) { triangles += world.mesh(i.mesh)->data.triangleCount(); });

    std::vector<double> ms;
    int drawCalls = 0, drawnTriangles = 0;
    const glm::vec3 centre(kTiles * kTile * 0.5f, 0, kTiles * kTile * 0.5f);
    // Median frame time over `frames` frames of the camera circling the centre.
    const auto measure = [&](int frames) {
        ms.clear();
        for (int frame = 0; frame < frames + 30; ++frame) {
            Camera& c = *world.camera(ch);
            const float a = float(frame) * 0.02f;
            c.position = centre + glm::vec3(40.0f * std::sin(a), 25.0f, -40.0f * std::cos(a));
            c.rotation = eulerDegrees({12.0f, glm::degrees(a), 0});
            world.simulate(1.0f / 60.0f);
            const auto t0 = std::chrono::steady_clock::now();
            renderer->renderFrame(world, nullptr, window.drawableSize());
            window.swapBuffers();
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            if (frame >= 30) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            drawCalls = std::max(drawCalls, renderer->lastFrame().drawCalls);
            drawnTriangles = std::max(drawnTriangles, renderer->lastFrame().triangles);
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    measure(300);
    const double median = ms[ms.size() / 2], worst = ms.back();
    std::printf("scene: %zu triangles, %zu instances; drawn up to %d triangles\n", triangles, world.instances().size(),
                drawnTriangles);
    std::printf("frames: %zu, median %.2f ms, worst %.2f ms, draw calls per frame (max) %d\n", ms.size(), median, worst,
                drawCalls);

    // The sun's shadow map at the size quality 4 gives it.
    world.setSunShadowMap(0);
    const double shadowsOff = measure(120);
    world.setSunShadowMap(2048);
    const double shadowsOn = measure(120);
    world.setSunShadowMap(0);

    // Heavy rain: the game's drop count, falling as streaks around the camera.
    const double rainOff = measure(120);
    ParticleSettings rain;
    rain.rate = 3200.0f;
    rain.maxParticles = 3600;
    rain.startSize = 0.03f;
    rain.endSizeScale = 1.0f;
    rain.lifetime = 1.1f;
    rain.speed = 13.0f;
    rain.coneDegrees = 4.0f;
    rain.spawnBox = {16.0f, 16.0f, 0.0f};
    rain.stretch = 0.05f;
    rain.colour = {0.78f, 0.82f, 0.9f, 0.6f};
    const EmitterHandle drops = world.createEmitter(rain, 19);
    world.emitter(drops)->transform = glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, 40, 0)) *
                                      glm::mat4_cast(lookRotation({0, -1, 0}, {0, 0, 1}));
    const double rainOn = measure(120);
    world.destroyEmitter(drops);

    // Two door mirrors drawing the scene into their textures each frame.
    const double mirrorsOff = measure(120);
    std::vector<CameraHandle> mirrors;
    for (int i = 0; i < 2; ++i) {
        Camera m;
        m.position = centre + glm::vec3(i ? 1.4f : -1.4f, 3.0f, 0.0f);
        m.rotation = lookRotation({0, 0, -1});
        m.fovDegrees = 34.0f;
        m.farClip = 600.0f;
        m.depth = -10;
        m.targetTexture = world.createRenderTexture(128, 256);
        mirrors.push_back(world.createCamera(m));
    }
    const double mirrorsOn = measure(120);
    std::printf("shadows off %.2f ms, on %.2f ms; rain off %.2f ms, on %.2f ms; mirrors off %.2f ms, on %.2f ms\n",
                shadowsOff, shadowsOn, rainOff, rainOn, mirrorsOff, mirrorsOn);
    std::printf("{\"median_ms\":%.3f,\"worst_ms\":%.3f,\"draw_calls\":%d,\"shadows_off_ms\":%.3f,\"shadows_on_ms\":%.3f,"
                "\"rain_off_ms\":%.3f,\"rain_on_ms\":%.3f,\"mirrors_off_ms\":%.3f,\"mirrors_on_ms\":%.3f}\n",
                median, worst, drawCalls, shadowsOff, shadowsOn, rainOff, rainOn, mirrorsOff, mirrorsOn);
    return 0;
}
