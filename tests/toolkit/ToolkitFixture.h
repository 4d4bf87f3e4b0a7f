#pragma once

#include <gtest/gtest.h>

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "toolkit/VXBuildConfig.h"
#include "toolkit/VXTools.h"

// A headless engine with the game's content registered and a clean hub state.
struct ToolkitFixture : ::testing::Test {
    engine::Engine engine;
    VXPlatformTarget savedTarget = VXBuildConfig::BUILD_PLATFORM;
    ToolkitFixture() {
        engine::Log::setPrintLevel(engine::LogLevel::Off);
        engine::Log::clear();
        VXTools::oldTimeScale = 1.0f;
        content::registerAll(engine);
    }
    ~ToolkitFixture() override { VXBuildConfig::BUILD_PLATFORM = savedTarget; }
};
