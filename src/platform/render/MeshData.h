#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// CPU-side triangle mesh. normals/uvs/colours are either empty or one per position;
// missing colours read as white, missing uvs as (0, 0).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

struct Bounds {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// Fills missing normals/uvs/colours so every attribute has one entry per position.
void completeAttributes(MeshData& mesh);
// Smooth normals from the triangles (area-weighted).
void computeNormals(MeshData& mesh);
// Appends `part` transformed by `transform` (normals by its inverse transpose).
void appendMesh(MeshData& into, const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f));
Bounds computeBounds(const MeshData& mesh);
// A coarser copy for drawing far off: every position is snapped to a grid of `cell` metres and
// the triangles that collapse are dropped. Vertices merge only where their normal, uv and colour
// agree, so faces keep their shading, and shared corners land on one grid point, so no cracks
// open. Nothing moves by more than `cell` times 0.87.
MeshData clusteredCopy(const MeshData& mesh, float cell);
// Out-of-range indices or attribute arrays of the wrong size.
bool isValid(const MeshData& mesh);

}  // namespace engine
