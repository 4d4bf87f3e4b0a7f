#include "content/world/CityTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "shared/Layers.h"
#include "content/world/CityStyle.h"
#include "content/mesh/MeshKit.h"
#include "content/world/RoadPlan.h"
#include "content/world/SceneryParts.h"
#include "content/world/WorldComponents.h"
#include "content/world/WorldData.h"
#include "content/world/WorldPalette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

using namespace engine;

namespace worldcontent {

namespace kit = content::mesh;

namespace {

constexpr float kStorey = kFacadeBayMetres;
constexpr float kSidewalk = 4.0f;
constexpr float kBlockReach = 460.0f;  // cells whose centre lies this close to the city's centre

struct StreetCell {
    glm::vec3 centre;  // relative to the city's centre
    glm::quat toLocal;
    const RoadPlan* plan;
};

const RoadPlan& planOf(const std::string& tile) {
    static std::map<std::string, RoadPlan> plans;
    auto it = plans.find(tile);
    if (it == plans.end()) it = plans.emplace(tile, planFor(*worldData().tile(tile))).first;
    return it->second;
}

struct CityGround {
    std::vector<StreetCell> cells;
    // Distance from the nearest road surface (large where there is no street tile at all).
    float distanceToRoad(glm::vec2 p) const {
        float best = 1e9f;
        for (const StreetCell& c : cells) {
            // Road surfaces stay inside their own cell.
            if (std::fabs(p.x - c.centre.x) > 151.0f || std::fabs(p.y - c.centre.z) > 151.0f) continue;
            const glm::vec3 local = c.toLocal * (glm::vec3(p.x, 0, p.y) - c.centre);
            best = std::min(best, c.plan->distanceToRoad({local.x, local.z}));
        }
        return best;
    }
    bool onStreetCell(glm::vec2 p) const {
        for (const StreetCell& c : cells)
            if (std::fabs(p.x - c.centre.x) <= 150.0f && std::fabs(p.y - c.centre.z) <= 150.0f) return true;
        return false;
    }
    // The rectangle, grown by `margin`, keeps clear of every road.
    bool clear(glm::vec2 centre, glm::vec2 half, float margin) const {
        for (float fx : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
            for (float fz : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
                const glm::vec2 p = centre + glm::vec2(fx * (half.x + margin), fz * (half.y + margin));
                if (!onStreetCell(p) || distanceToRoad(p) < margin * 0.5f) return false;
            }
        return distanceToRoad(centre) > std::max(half.x, half.y) * 0.5f + margin;
    }
};

CityGround groundOf(const CityPlace& city) {
    CityGround g;
    const WorldData& d = worldData();
    for (const Cell& c : d.cells) {
        if (c.prefabName.empty() || !d.tile(c.prefabName)) continue;
        const glm::vec3 rel = c.position - city.position;
        if (std::fabs(rel.x) > kBlockReach || std::fabs(rel.z) > kBlockReach) continue;
        g.cells.push_back({glm::vec3(rel.x, 0, rel.z), glm::inverse(math::fromEuler({0, c.yaw, 0})), &planOf(c.prefabName)});
    }
    return g;
}

void facadeUvs(MeshData& m, std::size_t from, float bay) {
    for (std::size_t i = from; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i], n = m.normals[i];
        m.uvs[i] = n.y > 0.5f ? glm::vec2(kFacadePlainU, kFacadePlainV)
                              : glm::vec2((std::fabs(n.x) > 0.5f ? p.z : p.x) / bay, p.y / bay);
    }
}

void gable(MeshData& m, glm::vec3 at, float w, float d, float h, glm::vec4 c) {
    // Ridge along the longer side.
    const bool alongZ = d >= w;
    const float span = alongZ ? w : d, len = alongZ ? d : w;
    const glm::mat4 t = kit::place(at, alongZ ? 0.0f : 90.0f);
    const float x = span * 0.5f + 0.3f, z = len * 0.5f + 0.3f;
    const glm::vec3 p[6] = {{-x, 0, -z}, {x, 0, -z}, {0, h, -z}, {-x, 0, z}, {x, 0, z}, {0, h, z}};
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

void building(const CityStyle& s, glm::vec2 at, glm::vec2 size, float storeys, bool tower, std::uint32_t h, MeshData& walls,
              MeshData& roofs) {
    const float height = storeys * kStorey;
    const glm::vec4 wall = tower ? s.towerTint : s.walls[h % s.walls.size()] * (0.94f + 0.1f * kit::unit(h >> 5));
    const std::size_t from = walls.positions.size();
    kit::box(walls, kit::place({at.x, -0.1f, at.y}), {size.x, height + 0.1f, size.y}, glm::vec4(glm::vec3(wall), 1));
    facadeUvs(walls, from, tower ? kStorey * 0.8f : kStorey);
    const glm::vec4 roof = s.roofs[(h >> 9) % s.roofs.size()] * (0.92f + 0.12f * kit::unit(h >> 13));
    const glm::vec4 roofColour(glm::vec3(roof), 1);
    if (tower || s.roof == RoofKind::Flat) {
        kit::box(roofs, kit::place({at.x, height, at.y}), {size.x - 1.2f, 0.5f, size.y - 1.2f}, roofColour);
        if (h % 3 == 0) kit::box(roofs, kit::place({at.x + size.x * 0.15f, height, at.y}), {3.0f, 2.5f, 3.0f}, roofColour * 1.1f);
    } else if (s.roof == RoofKind::Mansard) {
        kit::prism(roofs, kit::place({at.x, height, at.y}, 45.0f, {size.x, 1.0f, size.y}), 0.72f, 0.5f, 3.6f, 4, roofColour, true);
    } else {
        gable(roofs, {at.x, height, at.y}, size.x, size.y, std::min(size.x, size.y) * 0.45f, roofColour);
    }
}

SceneryGeometry cityGeometry(const std::string& key) {
    SceneryGeometry g;
    const std::string name = key.substr(key.find('/') + 1);
    const CityPlace* city = worldData().city(name);
    if (!city) return g;
    const CityStyle& style = cityStyle(name);
    const CityGround ground = groundOf(*city);
    const std::uint32_t seed = kit::hash(static_cast<std::uint32_t>(std::hash<std::string>{}(name)));
    MeshData walls, roofs, landmark, water, trees;

    // The landmark takes the first quarter of the centre cell that is free.
    glm::vec2 mark(1e9f);
    for (glm::vec2 q : {glm::vec2(78, 78), glm::vec2(-78, 78), glm::vec2(78, -78), glm::vec2(-78, -78)})
        if (ground.clear(q, {40, 40}, 4.0f)) {
            mark = q;
            break;
        }
    if (mark.x > 1e8f) {
        for (glm::vec2 q : {glm::vec2(78, 78), glm::vec2(-78, 78), glm::vec2(78, -78), glm::vec2(-78, -78)})
            if (ground.distanceToRoad(q) > 40.0f) {
                mark = q;
                break;
            }
    }
    if (style.landmark && mark.x < 1e8f) {
        MeshData lm, lw;
        style.landmark(lm, lw);
        appendMesh(landmark, lm, kit::place({mark.x, 0, mark.y}));
        appendMesh(water, lw, kit::place({mark.x, 0, mark.y}));
    }
    // The lake shore of a lake city: the far corner away from the landmark.
    const glm::vec2 lakeCorner = -glm::sign(mark.x < 1e8f ? mark : glm::vec2(1)) * 450.0f;

    const float P = style.plot;
    for (const StreetCell& cell : ground.cells) {
        for (float x = -150.0f + P * 0.5f; x < 150.0f; x += P)
            for (float z = -150.0f + P * 0.5f; z < 150.0f; z += P) {
                const glm::vec2 at(cell.centre.x + x, cell.centre.z + z);
                const std::uint32_t h = kit::hash(seed, static_cast<std::uint32_t>(at.x + 5000), static_cast<std::uint32_t>(at.y + 5000));
                if (glm::length(at - mark) < 52.0f) continue;
                const float r = glm::length(at) / 450.0f;
                const bool lake = style.lake && glm::length(at - lakeCorner) < 260.0f;
                const bool canal = !lake && kit::unit(h >> 2) < style.canalChance;
                if (lake || canal) {
                    if (ground.clear(at, {P * 0.5f, P * 0.5f}, kSidewalk + 0.5f)) {
                        kit::flatQuad(water, kit::place({at.x, 0.03f, at.y}), {P, P}, glm::vec4(1), true);
                        if (canal) {  // embankments along the canal
                            kit::box(roofs, kit::place({at.x - P * 0.5f + 0.4f, -0.1f, at.y}), {0.8f, 0.6f, P}, {0.7f, 0.66f, 0.6f, 1});
                            kit::box(roofs, kit::place({at.x + P * 0.5f - 0.4f, -0.1f, at.y}), {0.8f, 0.6f, P}, {0.7f, 0.66f, 0.6f, 1});
                        }
                    }
                    continue;
                }
                if (kit::unit(h >> 4) < style.parkChance) {
                    if (ground.clear(at, {P * 0.4f, P * 0.4f}, kSidewalk + 1.0f))
                        for (int k = 0; k < 3; ++k) {
                            const std::uint32_t t = kit::hash(h, static_cast<std::uint32_t>(k));
                            kit::tree(trees, {at.x + (kit::unit(t) - 0.5f) * P * 0.6f, -0.08f, at.y + (kit::unit(t >> 8) - 0.5f) * P * 0.6f},
                                      8.0f + 5.0f * kit::unit(t >> 3), 1, t);
                        }
                    continue;
                }
                glm::vec2 size(P * (0.72f + 0.18f * kit::unit(h >> 6)), P * (0.72f + 0.18f * kit::unit(h >> 10)));
                if (!ground.clear(at, size * 0.5f, kSidewalk + 1.0f)) {
                    size *= 0.6f;
                    if (!ground.clear(at, size * 0.5f, kSidewalk + 1.0f)) continue;
                }
                const float centre = std::max(0.0f, 1.0f - r);
                const bool tower = kit::unit(h >> 14) < style.towerChance * centre * 2.0f;
                float storeys = style.minStoreys + std::floor((style.maxStoreys - style.minStoreys + 1) * kit::unit(h >> 18)) +
                                std::round(style.downtownBoost * centre * centre);
                if (tower) storeys = 14.0f + std::floor(16.0f * kit::unit(h >> 20));
                building(style, at, size, storeys, tower, h, walls, roofs);
            }
    }

    if (!walls.empty()) g.parts.push_back({"Buildings", layers::Scenery, "", PartMaterial::Facade, std::move(walls), false});
    if (!roofs.empty()) g.parts.push_back({"Roofs", layers::Scenery, "", PartMaterial::Props, std::move(roofs), false});
    if (!landmark.empty()) g.parts.push_back({"Landmark", layers::Scenery, "", PartMaterial::Props, std::move(landmark), false});
    if (!water.empty()) g.parts.push_back({"Water", layers::Scenery, "", PartMaterial::Water, std::move(water), false});
    if (!trees.empty()) g.parts.push_back({"Trees", layers::Trees, "", PartMaterial::Props, std::move(trees), false});
    return g;
}

SceneryCache& cache() {
    static SceneryCache c;
    return c;
}

}  // namespace

GameObject* buildCity(World& world, const std::string& prefabName) {
    const CityPlace* city = worldData().city(prefabName);
    if (!city) {
        Log::error("world content: world/places.json has no city '" + prefabName + "'");
        return nullptr;
    }
    GameObject* root = world.createObject(prefabName);
    root->setLayer(layers::Scenery);
    cache().stamp(*root, "Cidades/" + prefabName, &cityGeometry);
    GameObject* welcome = world.createObject("Welcome", &root->transform());
    welcome->transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    attachCityComponents(*root, *welcome, city->cityName);
    return root;
}

void prepareCities() {
    for (const CityPlace& c : worldData().cities) cache().prepare("Cidades/" + c.prefabName, &cityGeometry);
}

void registerCityTemplates() {
    for (const CityPlace& c : worldData().cities) {
        const std::string name = c.prefabName;
        Templates::add("Cidades/" + name, [name](World& w) { return buildCity(w, name); });
    }
}

}  // namespace worldcontent
