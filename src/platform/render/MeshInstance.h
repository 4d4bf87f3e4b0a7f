#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/Handle.h"

namespace engine {

// One drawn copy of a mesh. Static instances are merged with their neighbours of the same
// material and layer into a few big meshes; moving one rebuilds its batch, so keep moving things
// dynamic (they are drawn instanced, one call per mesh and material).
struct MeshInstance {
    MeshHandle mesh;
    MaterialHandle material;
    glm::mat4 world{1.0f};
    int layer = 0;
    bool visible = true;
    bool isStatic = false;
};

}  // namespace engine
