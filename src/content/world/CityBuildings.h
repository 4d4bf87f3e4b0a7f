#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "content/world/SceneryParts.h"
#include "platform/render/MeshData.h"

namespace content::world {

struct CityStyle;

// A building's ground plan: centre, half extents across (x) and along (z) its street, heading.
struct Plot {
    glm::vec2 centre;
    glm::vec2 half;
    float yaw = 0.0f;  // degrees; local +z runs along the street
    glm::vec2 toWorld(glm::vec2 local) const {
        const float a = glm::radians(yaw), c = std::cos(a), s = std::sin(a);
        return centre + glm::vec2(local.x * c + local.y * s, -local.x * s + local.y * c);
    }
};


// What a city is drawn with, one mesh per material, and the walls the physics meets.
struct CityMeshes {
    engine::MeshData walls, roofs, landmark, water, trees;
    std::vector<SolidBox> solids;
};

// One house or tower on its plot: walls with window bays, a roof of the city's kind (or now and
// then another), and a solid box for its walls. `h` picks colours and roof.
void building(const CityStyle& style, const Plot& plot, float storeys, bool tower, std::uint32_t h, CityMeshes& out);

}  // namespace content::world
