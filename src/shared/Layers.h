#pragma once

namespace engine {
class PhysicsSystem;
}

// Layers of the game's objects. Physics uses them to keep volumes apart that must not meet; the
// cameras use the high ones for their per-layer draw distances.
namespace shared::layers {

inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int Road = 8;            // road surfaces ("Road" tag)
inline constexpr int PlayerTruck = 9;     // the player's truck and trailer bodies
inline constexpr int Scenery = 10;        // buildings, landmarks
inline constexpr int RoadVolume = 11;     // road-check volumes along roads
inline constexpr int Spawner = 12;        // the truck's city and mountain spawner volumes
inline constexpr int Parking = 13;        // parking lot volumes, parking boxes and the truck's parking sensors
inline constexpr int Traffic = 14;        // traffic car bodies and their sensors
inline constexpr int Terrain = 15;        // ground and mountains
inline constexpr int Fuel = 16;           // filling-station volumes ("Fuel" tag)
inline constexpr int Placeholder = 17;    // the map's city and mountain placeholders
inline constexpr int RoadSensor = 18;     // the truck's road sensor, which meets road volumes
inline constexpr int TrafficMeshes = 27;
inline constexpr int NearDetail = 28;
inline constexpr int Signs = 29;
inline constexpr int Vegetation = 30;
inline constexpr int Trees = 31;

// Volume layers meet only their partners: road volumes the road sensor (never each other), spawners the
// placeholders (never each other: the placeholders overlap by the hundred), parking volumes the
// parking sensors.
void configureCollisions(engine::PhysicsSystem& physics);

}  // namespace shared::layers
