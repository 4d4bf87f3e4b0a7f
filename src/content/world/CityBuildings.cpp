/*
 * Appends one building to a city's shared meshes: a wall box with facade texture coordinates, a
 * matching solid for physics and a roof picked by hash. building() drives the rest, calling
 * facadeUvs on the vertices it has just added and roofFor for the roof shape. Different bit shifts
 * of the same hash feed the tints and the shape, so the same `h` gives the same look again.
 */
#include "content/world/CityBuildings.h"

#include <algorithm>
#include <cmath>

#include "content/mesh/MeshKit.h"
#include "content/world/CityStyle.h"
#include "content/world/WorldPalette.h"

namespace content::world {

namespace kit = content::mesh;

using engine::MeshData;

namespace {

constexpr float kStorey = kFacadeBayMetres;

// `from` is the first vertex of the box just added, so earlier buildings keep their coordinates.
// Dividing height by `bay` gives one unit of v per storey when bay is kStorey.
void facadeUvs(MeshData& m, std::size_t from, float bay) {
    for (std::size_t i = from; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i], n = m.normals[i];
        // Bays run along each wall, whatever its heading.
        const glm::vec2 along = glm::length(glm::vec2(n.x, n.z)) > 0.01f ? glm::normalize(glm::vec2(n.z, -n.x)) : glm::vec2(1, 0);
        m.uvs[i] = n.y > 0.5f ? glm::vec2(kFacadePlainU, kFacadePlainV) : glm::vec2((p.x * along.x + p.z * along.y) / bay, p.y / bay);
    }
}

// Pitched roof with its ridge along the plot's local z.
void gable(MeshData& m, glm::vec3 at, float yaw, float span, float len, float h, glm::vec4 c) {
    const glm::mat4 t = kit::place(at, yaw);
    const float x = span * 0.5f + 0.3f, z = len * 0.5f + 0.3f;
    const glm::vec3 p[6] = {{-x, 0, -z}, {x, 0, -z}, {0, h, -z}, {-x, 0, z}, {x, 0, z}, {0, h, z}};
    // Two end triangles, then two triangles for each slope; there is no underside. Vertices are
    // not shared between triangles, so each triangle keeps its own flat normal.
    const std::uint32_t idx[] = {0, 2, 1, 3, 4, 5, 0, 3, 5, 0, 5, 2, 1, 2, 5, 1, 5, 4};
    for (int i = 0; i < 18; i += 3) {
        glm::vec3 q[3];
        for (int k = 0; k < 3; ++k) q[k] = glm::vec3(t * glm::vec4(p[idx[i + k]], 1));
        const glm::vec3 n = glm::normalize(glm::cross(q[1] - q[0], q[2] - q[0]));
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const glm::vec3& v : q) {
            m.positions.push_back(v);
            m.normals.push_back(n);
            m.uvs.push_back({0.04f, 0.04f});
            m.colours.push_back(c);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
}

enum class Roof { Flat, Gable, Mansard, Hip };

// Most houses take the city's roof; some neighbours differ, as in any old town.
Roof roofFor(const CityStyle& s, std::uint32_t h, bool tower) {
    if (tower) return Roof::Flat;
    const Roof usual = s.roof == RoofKind::Flat ? Roof::Flat : s.roof == RoofKind::Mansard ? Roof::Mansard : Roof::Gable;
    const float u = kit::unit(h >> 22);
    if (u < 0.72f) return usual;
    // A Gable city gets Hip here and Flat below; a Flat city gets Gable, then Hip; a Mansard city
    // gets Gable, then Flat.
    if (u < 0.86f) return usual == Roof::Gable ? Roof::Hip : Roof::Gable;
    return usual == Roof::Flat ? Roof::Hip : Roof::Flat;
}

}  // namespace

void building(const CityStyle& s, const Plot& plot, float storeys, bool tower, std::uint32_t h, CityMeshes& out) {
    const float height = storeys * kStorey;
    const glm::vec2 size = plot.half * 2.0f;
    const glm::vec3 at(plot.centre.x, 0.0f, plot.centre.y);
    // The modulo needs at least one wall colour in the style. The brightness factor scales alpha
    // too, which is why alpha is set back to 1 for the box.
    const glm::vec4 wall = tower ? s.towerTint : s.walls[h % s.walls.size()] * (0.94f + 0.1f * kit::unit(h >> 5));
    const std::size_t from = out.walls.positions.size();
    kit::box(out.walls, kit::place(at - glm::vec3(0, 0.1f, 0), plot.yaw), {size.x, height + 0.1f, size.y}, glm::vec4(glm::vec3(wall), 1));
    facadeUvs(out.walls, from, tower ? kStorey * 0.8f : kStorey);
    // The solid is placed by its centre, the wall box by its base: at a height of 16 the walls run
    // from -0.1 to 16, so the centre is 7.95 and the size 16.1.
    out.solids.push_back({at + glm::vec3(0, height * 0.5f - 0.05f, 0), plot.yaw, {size.x, height + 0.1f, size.y}});

    const glm::vec4 roof = s.roofs[(h >> 9) % s.roofs.size()] * (0.92f + 0.12f * kit::unit(h >> 13));
    const glm::vec4 roofColour(glm::vec3(roof), 1);
    const glm::vec3 top = at + glm::vec3(0, height, 0);
    switch (roofFor(s, h, tower)) {
        case Roof::Flat:
            kit::box(out.roofs, kit::place(top, plot.yaw), {size.x - 1.2f, 0.5f, size.y - 1.2f}, roofColour);
            if (h % 3 == 0)
                kit::box(out.roofs, kit::place(top, plot.yaw), {std::min(3.0f, size.x * 0.4f), 2.5f, std::min(3.0f, size.y * 0.4f)},
                         roofColour * 1.1f);
            break;
        case Roof::Mansard:
            kit::prism(out.roofs, kit::place(top, plot.yaw + 45.0f, {size.x, 1.0f, size.y}), 0.72f, 0.5f, 3.6f, 4, roofColour, true);
            break;
        // Hip and gable heights follow the shorter side, so a 10 by 14 m plot gets 4 m or 4.2 m;
        // the mansard is a fixed 3.6 m.
        case Roof::Hip:
            kit::prism(out.roofs, kit::place(top, plot.yaw + 45.0f, {size.x, 1.0f, size.y}), 0.74f, 0.12f,
                       std::min(size.x, size.y) * 0.4f, 4, roofColour, true);
            break;
        case Roof::Gable:
            // The ridge runs along the street, as on a row of town houses.
            gable(out.roofs, top, plot.yaw, size.x, size.y, std::min(size.x, size.y) * 0.42f, roofColour);
            break;
    }
}

}  // namespace content::world
