#pragma once

#include "shared/Layers.h"

// What the world streamer expects of the object templates the content builder registers.
//
// Road tiles, "Pistas/" + prefabName (prefabName as in the cell table, e.g. "MotorwayStraight"):
//   - The root carries a VXPista. Without one the streamer adds it and logs an error.
//   - The root's origin is the tile centre, in the canonical frame of the generated templates
//     (world/templates.json): y up, roads at height 0, sides +z, +x, -z, -x. The streamer sets the
//     root's world position to the cell centre, its rotation to the cell's eulerAngles and its
//     local scale to the cell's scala; nothing below the root is touched.
//   - Road surfaces: static (no Rigidbody) non-trigger colliders, normally MeshColliders, on
//     objects tagged "Road", covering every carriageway of the tile. They must not extend below
//     y = -100 in the tile frame: freed tiles are parked at y = -700.
//   - Road signs: one Placa per sign, anywhere below the root. VXPista::placas may list them;
//     when it is empty the streamer takes every Placa below the root, depth first (the order in
//     which the tile holds them), once when the tile is first built. The sign order and each
//     sign's number of lines (Placa::textos.size(), lines created by the template, texts empty)
//     must match the template's "signs" entry in world/templates.json, because the cell table's
//     sign texts are written in that order: sign k gets group k, line m gets part m, and the
//     line's position and size come from the cell in the order of all lines of all signs.
//   - Tiles are pooled and never destroyed; the template must not rely on being rebuilt, and
//     its components must tolerate VXPista being disabled (free) while the rest stays live.
//
// Cities, "Cidades/" + VXCity::prefabName (the station names, e.g. "BERLIN"):
//   - Any tree; its root is placed at the placeholder's cityPosition (shifted by the world
//     offset) and hung under the placeholder's parent. Built on each meeting, destroyed on
//     parting. A VXCityWelcome child belongs here.
//
// Mountains, "Montanhas/" + placeholder name ("Hill", "AlpsRidge", "AlpsMassif", "AlpsPeak",
// "TunnelMountain"):
//   - The root carries a VXMontanha (added with an error when missing). The root gets the
//     placeholder's world position, rotation and local scale, so the model is built for a unit
//     scale: the placeholder's scale (from world/places.json) is its size in metres.
//   - Mesh renderers are switched through VXMontanha::setRenderersEnabled.
//
// Truck templates carry the two spawners, each on its own child object that holds, on that same
// object: a kinematic Rigidbody (so the volume moves as its own body, also once detached from the
// truck), one trigger collider (SphereCollider or BoxCollider, isTrigger) and the spawner
// component (VXCidadeSpawner or VXMontanhaSpawner). The spawner objects are on layer
// world::tilecontract::kSpawnerLayer and the map's placeholders on kPlaceholderLayer: the layer set-up
// (content/Layers.h) lets these two layers meet each other only, so the large volumes never test against road meshes
// or against one another. Suggested sizes: city spawner a sphere of
// radius 600 m, mountain spawner a sphere of radius 2500 m.
//
// The map side (placeholders under "TerrainOBJ", the grid, the sky dome) is built by
// buildWorldStreaming (world/WorldSceneBuilder.h).

namespace world::tilecontract {
inline constexpr const char* kTilePrefix = "Pistas/";
inline constexpr const char* kCityPrefix = "Cidades/";
inline constexpr const char* kMountainPrefix = "Montanhas/";
inline constexpr const char* kTerrainName = "TerrainOBJ";
inline constexpr const char* kRoadTag = "Road";
inline constexpr int kPlaceholderLayer = shared::layers::Placeholder;
inline constexpr int kSpawnerLayer = shared::layers::Spawner;
inline constexpr float kCitySpawnerRadius = 600.0f;
inline constexpr float kMountainSpawnerRadius = 2500.0f;
}  // namespace world::tilecontract
