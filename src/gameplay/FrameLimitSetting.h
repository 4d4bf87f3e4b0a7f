#pragma once

#include <optional>
#include <span>
#include <string>

namespace engine {
class Prefs;
}

// The player's frame-rate cap, kept in the preference store. 0 means uncapped; with nothing stored
// the build target's rate holds (30 on phones, 60 on desktop).
namespace gameplay::frame_limit {

inline constexpr const char* kKey = "FRAME_LIMIT";

// The caps the options panel steps through, in order.
std::span<const int> choices();
// The stored cap; nothing when none is stored, or when the stored value is not one a cap can be
// (logged once, naming the key).
std::optional<int> stored(const engine::Prefs& prefs);
// The choice after `current` (the first when `current` is none of them).
int next(int current);
// What the window loop is held to: the command line's cap, else the stored one, else the target.
int effective(std::optional<int> flag, const engine::Prefs& prefs, int targetFrameRate);
// "60 FPS", or "UNCAPPED" for 0.
std::string label(int fps);

}  // namespace gameplay::frame_limit
