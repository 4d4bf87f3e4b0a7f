#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilders.h"
#include "platform/render/RenderWorld.h"

// A lit cube turning above a ground plane under the gradient sky.
struct DemoScene {
    engine::RenderWorld world;
    engine::CameraHandle camera;
    engine::InstanceHandle cube;
    glm::vec3 cubePosition{0.0f, 1.4f, 0.0f};

    DemoScene() {
        using namespace engine;
        Camera cam;
        cam.position = {0.0f, 4.6f, -7.5f};
        cam.rotation = lookRotation(cubePosition + glm::vec3(0, -0.4f, 0) - cam.position);
        cam.fovDegrees = 55.0f;
        camera = world.createCamera(cam);

        world.fog() = {true, world.sky().horizon, 25.0f, 160.0f};
        world.sun().direction = glm::normalize(glm::vec3(0.55f, -0.75f, 0.45f));  // from behind the viewer's left

        // Ground: a checker drawn by our own code, tiled across a large plane.
        Image checker(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool dark = ((x / 32) + (y / 32)) % 2 == 0;
                const std::uint8_t v = dark ? 118 : 140;
                checker.setPixel(x, y, {std::uint8_t(v - 12), v, std::uint8_t(v - 30), 255});
            }
        Material ground(ShaderKind::Lit);
        ground.texture = world.createTexture(std::move(checker));
        ground.textureScale = glm::vec2(60.0f);
        ground.setColor("_Color", {0.75f, 0.85f, 0.6f, 1.0f});
        MeshInstance g;
        g.mesh = world.createMesh(meshes::plane({400, 400}, 8));
        g.material = world.createMaterial(ground);
        g.isStatic = true;
        world.createInstance(g);

        // A soft blob shadow drawn by our own code keeps the cube from floating.
        Image blob(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float r = glm::length(glm::vec2(float(x) - 31.5f, float(y) - 31.5f)) / 32.0f;
                blob.setPixel(x, y, {0, 0, 0, std::uint8_t(150.0f * glm::clamp(1.0f - r * r, 0.0f, 1.0f))});
            }
        Material shade(ShaderKind::Unlit);
        shade.blend = BlendMode::Alpha;
        shade.texture = world.createTexture(std::move(blob), TextureFilter::Linear, TextureWrap::Clamp);
        MeshInstance shadow;
        shadow.mesh = world.createMesh(meshes::plane({3.4f, 3.4f}));
        shadow.material = world.createMaterial(shade);
        shadow.world = glm::translate(glm::mat4(1.0f), glm::vec3(0.35f, 0.02f, 0.3f));
        world.createInstance(shadow);

        Material paint(ShaderKind::Lit);
        paint.setColor("_Color", {0.85f, 0.22f, 0.12f, 1.0f});
        paint.setFloat("_Glossiness", 0.55f);
        MeshInstance c;
        c.mesh = world.createMesh(meshes::box({2, 2, 2}));
        c.material = world.createMaterial(paint);
        cube = world.createInstance(c);
        setAngle(0.0f);
    }

    void setAngle(float degrees) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), cubePosition) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0));
        world.setTransform(cube, m);
    }
};
