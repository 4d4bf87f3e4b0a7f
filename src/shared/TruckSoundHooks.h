#pragma once

#include <functional>

// Where the truck's sound manager plugs in: the HUD buttons, the road check and the indicators call
// these; the sound content fills them, and nothing happens while they are empty.
namespace shared::truck_sound {

inline std::function<void(bool)> playEngineStart;
inline std::function<void(bool)> playHorn;
inline std::function<void(bool)> setTruckOverGrass;
// The indicator relay's ticks; the value is the tick's volume setting.
inline std::function<void(float)> playBlinkOn;
inline std::function<void(float)> playBlinkOff;

}  // namespace shared::truck_sound
