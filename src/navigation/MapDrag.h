#pragma once

#include "platform/core/Math.h"

namespace engine {
class Input;
class RectTransform;
}  // namespace engine

// The drag both map windows share: a press (mouse button 0, or a single touch beginning) starts it
// when `pressAllowed`, a release ends it; while it lasts the pointer's movement in `frame`'s local
// units becomes a window offset in UV units (scaled by the window's size over the screen width).
// The drag state is the caller's own fields.
struct MapDragState {
    bool& dragStarted;
    engine::vec2& clickPositionBegan;
    engine::vec2& clickPositionOffset;
    engine::vec2& clickPositionDrag;
};

engine::vec2 followMapDrag(const engine::Input& in, bool pressAllowed, engine::RectTransform* frame, float mapScale,
                           MapDragState state);
