#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers every scene of the build and every object template of the resource store.
void registerAll(engine::Engine& engine);

// Scene names and build indexes.
inline constexpr const char* kStartupScene = "StartupScene";
inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kGameScene = "GameScene";
inline constexpr const char* kToolsTestScene = "VXToolsTestScene";

}  // namespace content
