#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/MeshData.h"

namespace engine {

enum class LineAlignment { FaceCamera, Flat };

// A ribbon through world-space points. FaceCamera turns the ribbon towards the viewer; Flat lays
// it on the ground (normal +y), as a route drawn on the road wants.
struct LineRenderer {
    std::vector<glm::vec3> points;
    float width = 1.0f;
    glm::vec4 colour{1.0f};
    LineAlignment alignment = LineAlignment::FaceCamera;
    int layer = 0;
    bool visible = true;
};

// Appends the ribbon's triangles (vertex colours, u across, v along in metres).
void appendLineRibbon(MeshData& into, const LineRenderer& line, glm::vec3 cameraPosition);

}  // namespace engine
