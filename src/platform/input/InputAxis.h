#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/input/Key.h"

namespace engine {

// Analog controls of a game controller (SDL's game controller layout). Sticks read -1..1 with
// +x right and +y down, as SDL reports them; triggers read 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

struct GamepadAxisSource {
    GamepadAxis axis = GamepadAxis::LeftX;
    float scale = 1.0f;  // -1 flips a stick, e.g. so that pushing up reads positive
};

// A named axis. Keys move the value toward +1 / -1 at `sensitivity` units per second and let it
// fall back to 0 at `gravity` units per second; with `snap` a reversed direction starts from 0
// instead of travelling back through the old side. Gamepad sources are read directly (after the
// dead zone, summed and clamped per pad); keys and gamepad, the one further from 0 wins.
struct AxisDefinition {
    std::string name;
    std::vector<Key> positive;
    std::vector<Key> negative;
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    std::vector<GamepadAxisSource> gamepad;
    float deadZone = 0.19f;
    float wheelScale = 0.0f;  // scroll-wheel notches this frame times this, unsmoothed
};

// Handle to a defined axis; cheap to keep in a component and look up every frame.
struct AxisId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    bool valid() const { return index != std::numeric_limits<std::uint32_t>::max(); }
};

// The axes every game starts with: "Horizontal" (Left/Right arrows, A/D, d-pad, left stick x),
// "Vertical" (Up/Down arrows, W/S, d-pad, left stick y pushed up = +1, right trigger +, left
// trigger -), "Throttle" (right trigger), "Brake" (left trigger), "Jump" (Space, gamepad A) and
// "Mouse ScrollWheel" (0.1 per notch).
std::vector<AxisDefinition> defaultAxes();

}  // namespace engine
