#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class VXGrid;
class VXScenarioConstructor;

// The world-streaming objects of the game scene.
struct WorldStreamingObjects {
    VXGrid* grid = nullptr;                    // on "VXGrid", cell table loaded
    VXScenarioConstructor* scenario = nullptr; // on "VXScenarioConstructor"; car is set later
    engine::GameObject* terrain = nullptr;     // "TerrainOBJ" with the city and mountain placeholders
    engine::GameObject* skydome = nullptr;     // "SkyDome"
};

// Builds them as roots of the scene from the generated world data (world/cells.json and
// world/places.json). Missing or bad data is logged and leaves the part it feeds empty. The game
// scene builder hands `grid` and `scenario` to VXGameManager and the truck to scenario->car.
WorldStreamingObjects buildWorldStreaming(engine::Scene& scene, std::string_view cellTable = "world/cells.json",
                                          std::string_view placesTable = "world/places.json");
