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
namespace worldcontent {

void registerWorldTemplates();

// The map's ground, named "TerrainOBJ", standing at the stored terrain corner of
// world/places.json (the streamer moves it against the world offset). Placeholders and built
// mountains hang under it.
engine::GameObject* buildTerrain(engine::World& world);

// The cloud dome "SkyDome" around the scene's fixed point; the streamer moves it with the truck.
engine::GameObject* buildSkyDome(engine::World& world);

}  // namespace worldcontent

// Materials of the resource store by name: "LightRed", "LightYellow", "LightGreen", "LightOff"
// (traffic lamps) and the shared scenery materials. Declared in WorldPalette.h.
#include "content/world/WorldPalette.h"
