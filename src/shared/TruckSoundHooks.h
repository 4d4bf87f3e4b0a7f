#pragma once

#include <functional>

// Where the truck's sound manager plugs in once it exists: the HUD buttons and the road check call
// these, and nothing happens while they are empty.
namespace truck_sound {

inline std::function<void(bool)> playEngineStart;
inline std::function<void(bool)> playHorn;
inline std::function<void(bool)> setTruckOverGrass;

}  // namespace truck_sound
