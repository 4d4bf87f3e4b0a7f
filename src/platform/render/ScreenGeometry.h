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
    friend bool operator==(const ScreenVertex&, const ScreenVertex&) = default;
};

// The 2D layer as triangles, already cut to each quad's clip rectangle, split into runs of one
// texture (one draw call each).
struct ScreenGeometry {
    std::vector<ScreenVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<QuadRange> ranges;
};

void buildScreenGeometry(const ScreenBatch& batch, glm::ivec2 windowPx, ScreenGeometry& out);

}  // namespace engine
