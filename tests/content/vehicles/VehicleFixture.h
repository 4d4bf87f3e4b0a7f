#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "shared/Layers.h"
#include "content/vehicles/VehicleContent.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"

// A headless engine with physics and the null renderer, the layer plan and the vehicle templates.
struct VehicleFixture : ::testing::Test {
    engine::Engine engine;
    engine::PhysicsSystem physics{engine};
    engine::RenderSystem render{engine, std::make_unique<engine::NullRenderer>()};
    VehicleFixture() {
        engine.time().fixedDeltaTime = 0.02f;
        shared::layers::configureCollisions(physics);
        content::vehicles::registerVehicleTemplates();
        content::vehicles::registerVehicleTestScene(engine);
    }
};
