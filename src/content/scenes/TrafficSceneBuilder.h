#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
}
namespace navigation {
class PathFinder;
}
class TrafficSystem;
class VXScenarioConstructor;

namespace content::scenes {

// The game scene's traffic: the traffic system with its spawn probe and pool of cars (enough for
// the heavy-traffic setting), the junction lights and the stop-sign hints of world/places.json
// under the terrain (so they ride the world shift), and the hooks of the truck reset and the world
// shift. Bad entries of places.json are logged by key and skipped.
TrafficSystem* buildTraffic(const nlohmann::json& places, engine::GameObject* terrain, navigation::PathFinder* pathFinder,
                            VXScenarioConstructor* scenario);

// The options panel's "HEAVY TRAFFIC" row: a button named "HeavyTraffic" under `options` that
// steps the stored setting off, 20 cars, 40 cars and shows it.
void buildHeavyTrafficRow(engine::GameObject& options);

}  // namespace content::scenes
