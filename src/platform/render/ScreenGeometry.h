#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderQueue.h"
#include "platform/render/ScreenBatch.h"

namespace engine {

struct ScreenVertex {
    glm::vec2 position;  // pixels, top-left origin
    glm::vec2 uv;
    glm::vec4 colour;
    glm::vec4 clip;      // x0, y0, x1, y1 in pixels
};

// The 2D layer as triangles, split into runs of one texture (one draw call each).
struct ScreenGeometry {
    std::vector<ScreenVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<QuadRange> ranges;
};

void buildScreenGeometry(const ScreenBatch& batch, glm::ivec2 windowPx, ScreenGeometry& out);

}  // namespace engine
