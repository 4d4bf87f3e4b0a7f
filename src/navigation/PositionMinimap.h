#pragma once

#include "platform/core/Math.h"

namespace engine {
class Transform;
}

// Where a map picture's UV window starts so that the player stands in its centre: the overlay marks
// the picture's place and size in the world (its position and its local scale).
class PositionMinimap {
public:
    static engine::vec2 GetRawImageUVsForMinimap(engine::vec3 playerPosition, const engine::Transform& minimapReferenceOverlay,
                                                 engine::vec2 minimapImageSize, engine::vec2 rawImageZoom);
};
