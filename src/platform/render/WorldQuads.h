#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Handle.h"

namespace engine {

// A textured rectangle in the plane of its owner (local x right, y up, facing -z towards a
// viewer in front of it), in metres.
struct WorldQuad {
    glm::vec2 min{-0.5f};
    glm::vec2 max{0.5f};
    glm::vec2 uvMin{0.0f};  // at `min`; (0, 0) is the image's bottom left
    glm::vec2 uvMax{1.0f};
    glm::vec4 colour{1.0f};
};

// A set of quads sharing one texture and transform: world-space text is one set of glyphs.
struct WorldQuadSet {
    std::vector<WorldQuad> quads;
    TextureHandle texture;
    glm::mat4 transform{1.0f};
    int layer = 0;
    bool visible = true;
};

}  // namespace engine
