#pragma once

#include <string_view>

#include "platform/render/Handle.h"

namespace engine {
class RenderWorld;
}

// The few shared materials every piece of scenery draws with, so static batches stay few: most
// props carry their colour in vertex colours over one plain material.
namespace content::world {

// Columns of the road texture: u in [column * 0.25, column * 0.25 + 0.25) across the road.
enum class RoadColumn : int { Country = 0, Motorway = 1, City = 2, Plain = 3 };
inline constexpr float kRoadTextureMetres = 37.5f;  // 300 m tiles hold a whole number of repeats  // one repeat of the markings along the road

struct WorldPalette {
    engine::MaterialHandle road;      // asphalt with lane markings (texture atlas)
    engine::MaterialHandle ground;    // grass, pavement and rock: noise texture tinted by vertex colour
    engine::MaterialHandle props;     // plain, vertex-coloured: kerbs, rails, posts, trees, rock
    engine::MaterialHandle facade;    // windows, tinted by vertex colour; roofs sample its plain corner
    engine::MaterialHandle lamps;     // self-lit strips (tunnel lights, shop signs)
    engine::MaterialHandle water;
    engine::MaterialHandle clouds;
    engine::MaterialHandle lightRed, lightYellow, lightGreen, lightOff;
    engine::MaterialHandle marker;    // tells a palette of this render world from a stale one
};

// The palette of the current render world, made on first use; null without a render system.
const WorldPalette* palette();
// Bumped whenever the palette is made anew (a new render world): caches of meshes key on it.
unsigned paletteGeneration();
// A palette material by resource name ("LightRed", "LightYellow", "LightGreen", "LightOff",
// "Road", "Ground", "Props", "Facade", "Lamps", "Water"); an empty handle when unknown.
engine::MaterialHandle worldMaterial(std::string_view name);

// uv of the facade texture's plain corner (roofs, plain walls).
inline constexpr float kFacadePlainU = 0.04f;
inline constexpr float kFacadePlainV = 0.04f;
inline constexpr float kFacadeBayMetres = 3.2f;  // one window bay, width and storey height

}  // namespace content::world
