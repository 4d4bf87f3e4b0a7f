/*
 * Gives each test its own engine, physics and headless renderer with the world templates
 * registered, and place() to put one of those templates into the world.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "shared/Layers.h"
#include "content/world/WorldContent.h"
#include "content/world/WorldData.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"

// An engine with physics and a headless renderer, the world content registered.
struct WorldContentFixture : ::testing::Test {
    static void SetUpTestSuite() {
        engine::Resources::setRoots(engine::Resources::defaultRoots(HAULIER_DESKTOP_EXE));
    }
    // Order matters: physics and render are built on the engine, so it must be declared before
    // them and is destroyed after them.
    engine::Engine engine;
    engine::PhysicsSystem physics{engine};
    engine::RenderSystem render{engine, std::make_unique<engine::NullRenderer>()};

    WorldContentFixture() {
        engine.world().createScene("Test", 0);
        engine.time().fixedDeltaTime = 0.02f;
        shared::layers::configureCollisions(physics);
        content::world::registerWorldTemplates();
    }
    // Templates are registered statically and would outlive the fixture; clearing them lets the
    // next test's constructor register afresh.
    ~WorldContentFixture() override { engine::Templates::clear(); }

    // Returns null when the template gives no object, so callers assert on it. Yaw is in degrees
    // about the vertical axis.
    engine::GameObject* place(const std::string& path, glm::vec3 at, float yaw = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
        engine::GameObject* o = engine::Templates::instantiate(engine.world(), path);
        if (!o) return nullptr;
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0.0f, yaw, 0.0f});
        o->transform().setLocalScale(scale);
        return o;
    }
    const content::world::WorldData& data() const { return content::world::worldData(); }
};
