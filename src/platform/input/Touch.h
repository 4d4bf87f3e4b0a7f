#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger (or the mouse, on the mobile target) as seen during the current frame. Positions are
// window pixels with the origin at the bottom-left corner and y up, like the UI canvas.
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One touch transition, in the order it happened during the frame. A tap shorter than a frame
// shows up here as Began followed by Ended even though the polled touch only says Ended.
struct PointerEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
};

}  // namespace engine
