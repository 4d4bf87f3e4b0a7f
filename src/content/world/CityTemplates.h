#pragma once

#include <string>

namespace engine {
class GameObject;
class World;
}

namespace content::world {

// "Cidades/<prefabName>" for every city of world/places.json: buildings on the free ground of
// the city's street tiles (read from the cell table, so nothing stands on a road), in the city's
// own style, and its landmark.
void registerCityTemplates();
void prepareCities();
engine::GameObject* buildCity(engine::World& world, const std::string& prefabName);

}  // namespace content::world
