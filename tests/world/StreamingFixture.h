/*
 * Gives the streaming tests a fresh engine with physics and one active scene, and a way to
 * register simple road tiles. Construction fixes the physics step at 1/60 s, points the resource
 * roots at the build's assets first and the source's second, and resets the shared statics and the
 * log. Tests then create objects through object() and convert stored positions with scenePos().
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/GameController.h"
#include "gameplay/VXGameManager.h"
#include "navigation/Placa.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Templates.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "world/VXGrid.h"
#include "world/VXPista.h"
#include "world/VXScenarioConstructor.h"

// Stand-in tile template: a VXPista root, a flat "Road" quad covering the cell, and one Placa
// child per entry of signLines with that many (empty) lines.
inline void addStandInTile(const std::string& name, std::vector<int> signLines = {}) {
    using namespace engine;
    engine::Templates::add("Pistas/" + name, [name, signLines](World& w) {
        GameObject* root = w.createObject(name);
        root->addComponent<VXPista>();
        GameObject* road = w.createObject("Road", &root->transform());
        road->setTag("Road");
        // Built once and shared by the road of each tile, so a mesh changed through one collider
        // would change for the others too.
        static const auto quad = [] {
            auto m = std::make_shared<MeshShape>();
            const float h = 151.0f;  // a metre of overlap so no ray falls between two tiles
            m->vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
            // Both triangles are wound so that the cross product of their edges points to +Y,
            // which makes the road face up.
            m->indices = {0, 2, 1, 0, 3, 2};
            return m;
        }();
        road->addComponent<MeshCollider>()->mesh = quad;
        for (std::size_t k = 0; k < signLines.size(); ++k) {
            GameObject* sign = w.createObject("Sign" + std::to_string(k), &root->transform());
            sign->addComponent<Placa>()->textos.resize(static_cast<std::size_t>(signLines[k]));
        }
        return root;
    });
}

struct StreamingFixture : ::testing::Test {
    engine::Engine engine;
    // Must stay below engine: it is built from it, and members are destroyed in reverse order, so
    // physics goes first.
    engine::PhysicsSystem physics{engine};
    engine::Scene* scene = nullptr;

    StreamingFixture() {
        scene = &engine.world().createScene("Streaming", 0);
        engine.world().setActiveScene(scene);
        engine.time().fixedDeltaTime = 1.0f / 60.0f;
        engine::Resources::setRoots({std::string(HAULIER_BIN_DIR) + "/assets", std::string(HAULIER_SOURCE_DIR) + "/assets"});
        VXGameManager::offset = engine::vec3(0.0f);
        GameController::inGame = false;
        engine::Log::clear();
    }
    // These statics outlive the fixture, so they are reset here as well as in the constructor;
    // otherwise a shifted offset would leak into tests that do not use this fixture.
    ~StreamingFixture() override {
        VXGameManager::offset = engine::vec3(0.0f);
        GameController::inGame = false;
    }

    engine::GameObject* object(const char* name, engine::vec3 at = engine::vec3(0.0f)) {
        engine::GameObject* o = engine.world().createObject(name);
        o->transform().setPosition(at);
        return o;
    }
    // Truck position from the stored frame.
    static engine::vec3 scenePos(engine::vec3 stored) { return stored - VXGameManager::offset; }
};
