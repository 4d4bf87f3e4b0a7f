#pragma once

#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace navigation {

// Resource path of the road network the world generator writes.
inline constexpr std::string_view kNetworkResource = "world/network.json";

// Builds the game scene's route finder: an object "PathFinder" carrying the PathFinder component,
// its waypointList read from the network resource, and the child "LineRenderer" with the route line's
// drawer. The network moves into PathFinder::path when the component awakes (at the end of the
// creation batch this call opens, or of the scene build around it). A missing or broken network file
// is logged and leaves the network empty; the scene still builds.
engine::GameObject* buildRouteFinder(engine::World& world, std::string_view networkResource = kNetworkResource);

}  // namespace navigation
