/*
 * Maps the player's world x and z to a picture position, then steps back half the zoomed window to
 * get its corner.
 */
#include "navigation/PositionMinimap.h"

#include "platform/core/Transform.h"

using namespace engine;

vec2 PositionMinimap::GetRawImageUVsForMinimap(vec3 playerPosition, const Transform& minimapReferenceOverlay,
                                               vec2 minimapImageSize, vec2 rawImageZoom) {
    const vec3 o = minimapReferenceOverlay.position();
    const vec3 s = minimapReferenceOverlay.localScale();
    const float u = ((playerPosition.x - o.x) / s.x + 0.5f) * minimapImageSize.x;
    const float v = ((playerPosition.z - o.z) / s.y + 0.5f) * minimapImageSize.y;
    // A player at the overlay's centre with zoom 0.2 gives 0.5 - 0.1 = 0.4 on that axis.
    return {(u - minimapImageSize.x * rawImageZoom.x * 0.5f) / minimapImageSize.x,
            (v - minimapImageSize.y * rawImageZoom.y * 0.5f) / minimapImageSize.y};
}
