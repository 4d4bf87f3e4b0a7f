#pragma once

#include <string>

namespace engine {
class GameObject;
class World;
}

namespace content::world {

// Builds the road tile "Pistas/<name>" in its canonical frame; null when templates.json has no
// such layout (logged).
engine::GameObject* buildTile(engine::World& world, const std::string& name);

// Registers "Pistas/<name>" for every layout of templates.json.
void registerTileTemplates();
// Builds every tile's geometry ahead of its first use.
void prepareTiles();

}  // namespace content::world
