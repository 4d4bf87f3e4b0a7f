#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Handle.h"

namespace engine {

// A quad in window pixels, (0, 0) at the top left. `clip` (x, y, width, height in pixels) cuts
// it; a clip of zero size means none. Rotation in degrees, clockwise on screen, about `pivot`
// (0..1 across the rectangle).
struct ScreenQuad {
    glm::vec4 rect{0, 0, 1, 1};  // x, y, width, height
    glm::vec4 uvRect{0, 0, 1, 1};  // u, v, width, height; (0, 0) is the image's bottom left
    glm::vec4 colour{1.0f};
    glm::vec4 clip{0.0f};
    TextureHandle texture;       // none: plain colour
    float rotationDegrees = 0.0f;
    glm::vec2 pivot{0.5f};
    // Any four corners (window pixels, top-left origin) with their uvs, for shapes that are not
    // rectangles (bevels of a drawn route); rect then only needs a positive size.
    bool freeCorners = false;
    glm::vec2 corners[4]{};
    glm::vec2 cornerUvs[4]{};
};

// The 2D layer drawn over the 3D frame, in submission order. Cleared by its owner each frame.
class ScreenBatch {
public:
    void add(const ScreenQuad& quad) { quads_.push_back(quad); }
    void clear() { quads_.clear(); }
    const std::vector<ScreenQuad>& quads() const { return quads_; }
    bool empty() const { return quads_.empty(); }

private:
    std::vector<ScreenQuad> quads_;
};

}  // namespace engine
