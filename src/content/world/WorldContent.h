#pragma once

#include "platform/render/Handle.h"

#include <string_view>

namespace engine {
class GameObject;
class World;
}

// The world's packaged content: road tiles "Pistas/<name>" for every layout of
// world/templates.json, cities "Cidades/<name>" for the stations of world/places.json,
// mountains "Montanhas/<name>", the traffic-light post "TrafficLight", and the scene's terrain
// and sky dome.
namespace content::world {

void registerWorldTemplates();
// Builds the geometry of every tile and city now (a second or so), so that no first
// instantiation while driving has to; call it while a loading screen shows. Optional.
void prepareWorldContent();

// The map's ground, named "TerrainOBJ", standing at the stored terrain corner of
// world/places.json (the streamer moves it against the world offset). Placeholders and built
// mountains hang under it.
engine::GameObject* buildTerrain(engine::World& world);
// The same ground added under an existing "TerrainOBJ" (the streamer's, which holds the
// placeholders): a child "Ground" with the mesh and its collider.
void dressTerrain(engine::GameObject& terrain);

// The cloud dome "SkyDome" around the scene's fixed point; the streamer moves it with the truck.
engine::GameObject* buildSkyDome(engine::World& world);
// The clouds added as a child of an existing sky dome object (the streamer's "SkyDome").
void dressSkyDome(engine::GameObject& dome);

}  // namespace content::world

// Materials of the resource store by name: "LightRed", "LightYellow", "LightGreen", "LightOff"
// (traffic lamps) and the shared scenery materials. Declared in WorldPalette.h.
#include "content/world/WorldPalette.h"
