#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Input;
}

// The primary pointer: the left mouse button, or on a touch screen the first finger down.
// Positions are window pixels, origin bottom-left, y up.
struct PrimaryPointer {
    bool held = false;
    glm::vec2 position{0.0f};
};

PrimaryPointer primaryPointer(const engine::Input& input);

// This frame's input, or an idle one (nothing held, no fingers) when no input system runs.
const engine::Input& cameraInput();
