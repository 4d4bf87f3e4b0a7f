#pragma once

#include "platform/core/Math.h"

namespace shared {

// The stored world frame and the scene: the streamer keeps the truck near the scene origin by
// growing the offset, so scene position = stored position - offset (y stays 0).
struct WorldFrame {
    inline static engine::vec3 offset{0.0f};

    static engine::vec3 toScene(const engine::vec3& stored) { return stored - offset; }
    static engine::vec3 toStored(const engine::vec3& scene) { return scene + offset; }
};

}  // namespace shared
