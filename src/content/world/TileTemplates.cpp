#include "content/world/TileTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "shared/Layers.h"
#include "content/mesh/MeshKit.h"
#include "content/world/RoadFurniture.h"
#include "content/world/RoadMarkings.h"
#include "content/world/RoadPlan.h"
#include "content/world/SceneryParts.h"
#include "content/world/WorldComponents.h"
#include "content/world/WorldData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/render/MeshBuilders.h"
#include "shared/MathConstants.h"

using namespace engine;

namespace content::world {

namespace kit = content::mesh;

namespace {

using shared::kPi;
constexpr float kGroundY = -0.08f;  // grass sits just under the asphalt

const glm::vec4 kConcrete{0.68f, 0.67f, 0.64f, 1.0f};
const glm::vec4 kKerb{0.74f, 0.73f, 0.7f, 1.0f};
const glm::vec4 kPavement{0.6f, 0.59f, 0.57f, 1.0f};
const glm::vec4 kSteel{0.72f, 0.74f, 0.76f, 1.0f};
const glm::vec4 kWhite{0.92f, 0.92f, 0.9f, 1.0f};

// --- road surface ---------------------------------------------------------------------------

// A strip narrower than its column's cross-section shows the middle of it: a tunnel's motorway
// keeps its lanes and lines but not the hard shoulders.
void remapColumn(MeshData& m, std::size_t from, RoadColumn col, float stripWidth) {
    const float u0 = static_cast<float>(static_cast<int>(col)) * 0.25f + 0.006f, span = 0.25f - 0.012f;
    const float part = std::min(stripWidth / roadCrossSection(col).width, 1.0f);
    for (std::size_t i = from; i < m.uvs.size(); ++i) m.uvs[i].x = u0 + (0.5f + (m.uvs[i].x - 0.5f) * part) * span;
}

// `shade` darkens the asphalt where daylight does not reach (tunnels).
MeshData roadSurface(const RoadPlan& plan, float shade) {
    MeshData road;
    for (const RoadStrip& s : plan.strips) {
        const std::size_t from = road.positions.size();
        appendMesh(road, meshes::roadRibbon(s.path, s.width, 1.0f / kRoadTextureMetres, glm::vec4(shade, shade, shade, 1.0f)));
        remapColumn(road, from, s.column, s.width);
    }
    for (const RoadPad& pad : plan.pads) {
        float minX = 1e9f, maxX = -1e9f;
        for (const glm::vec3& p : pad.outline) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        const auto base = static_cast<std::uint32_t>(road.positions.size());
        auto vertex = [&](glm::vec3 p) {
            road.positions.push_back(p);
            road.normals.push_back({0, 1, 0});
            road.uvs.push_back({0.756f + 0.238f * (p.x - minX) / std::max(maxX - minX, 1.0f), p.z / kRoadTextureMetres});
            road.colours.push_back(glm::vec4(shade, shade, shade, 1.0f));
        };
        vertex(pad.centre);
        for (const glm::vec3& p : pad.outline) vertex(p);
        const auto n = static_cast<std::uint32_t>(pad.outline.size());
        for (std::uint32_t k = 0; k < n; ++k)  // counter-clockwise outline: (centre, next, this) faces up
            road.indices.insert(road.indices.end(), {base, base + 1 + (k + 1) % n, base + 1 + k});
    }
    return road;
}

// Chains of kerbed edges: both sides of every strip, and the pads' closed edges.
std::vector<std::vector<glm::vec3>> roadEdges(const RoadPlan& plan) {
    std::vector<std::vector<glm::vec3>> out;
    for (const RoadStrip& s : plan.strips) {
        out.push_back(kit::offsetPath(s.path, s.width * 0.5f));
        out.push_back(kit::offsetPath(kit::reversed(s.path), s.width * 0.5f));
    }
    for (const RoadPad& pad : plan.pads) {
        const std::size_t n = pad.outline.size();
        std::size_t start = 0;
        while (start < n && !pad.openEdge[start]) ++start;  // begin after an open edge
        if (start == n) {                                   // fully closed
            std::vector<glm::vec3> ring(pad.outline.begin(), pad.outline.end());
            ring.push_back(ring.front());
            out.push_back(ring);
            continue;
        }
        std::vector<glm::vec3> chain;
        for (std::size_t k = 1; k <= n; ++k) {
            const std::size_t e = (start + k) % n;
            if (pad.openEdge[e]) {
                if (chain.size() >= 1) {
                    chain.push_back(pad.outline[e]);
                    if (chain.size() >= 2) out.push_back(chain);
                }
                chain.clear();
            } else {
                chain.push_back(pad.outline[e]);
            }
        }
    }
    return out;
}

// Strips overlap the pads' open edges; an edge point of a strip that lies on a pad is not a kerb.
bool onOtherSurface(const RoadPlan& plan, glm::vec3 p) {
    for (const RoadPad& pad : plan.pads) {
        RoadPlan only;
        only.pads.push_back(pad);
        if (only.distanceToRoad({p.x, p.z}) < -0.3f) return true;
    }
    return false;
}

std::vector<std::vector<glm::vec3>> splitOffSurface(const RoadPlan& plan, const std::vector<glm::vec3>& edge) {
    std::vector<std::vector<glm::vec3>> out(1);
    for (const glm::vec3& p : edge) {
        if (onOtherSurface(plan, p)) {
            if (out.back().size() >= 2) out.emplace_back();
            else out.back().clear();
            continue;
        }
        out.back().push_back(p);
    }
    if (out.back().size() < 2) out.pop_back();
    return out;
}

void extrude(MeshData& into, const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& path, glm::vec4 c,
             bool closed = true) {
    if (path.size() < 2) return;
    appendMesh(into, meshes::extrusion(profile, path, closed, c));
}

// --- dressing --------------------------------------------------------------------------------

void sidewalks(const RoadPlan& plan, MeshData& props) {
    const std::vector<glm::vec2> walk = {{0.0f, -0.1f}, {4.0f, -0.1f}, {4.0f, 0.15f}, {0.0f, 0.15f}};
    for (const auto& edge : roadEdges(plan))
        for (const auto& piece : splitOffSurface(plan, edge)) extrude(props, walk, piece, kPavement);
}

// The concrete step barrier between a motorway's carriageways, its foot centred on the run.
void medianBarrier(MeshData& props, const BarrierRun& run, float shade) {
    const float w = run.halfWidth, h = run.height;
    const std::vector<glm::vec2> profile = {{-w, -0.05f},         {w, -0.05f},         {w * 0.72f, 0.25f},
                                            {w * 0.35f, h},       {-w * 0.35f, h},     {-w * 0.72f, 0.25f}};
    extrude(props, profile, run.path, glm::vec4(glm::vec3(kConcrete) * shade, 1.0f));
}

// Steel beam on posts, its face on the run and the posts behind it.
void guardRail(MeshData& props, const BarrierRun& run) {
    const std::vector<glm::vec2> beam = {{0.0f, 0.45f}, {0.12f, 0.45f}, {0.12f, 0.78f}, {0.0f, 0.78f}};
    extrude(props, beam, run.path, kSteel);
    const float len = kit::pathLength(run.path);
    for (float s = 2.0f; s < len; s += 8.0f) {
        glm::vec3 p, d;
        kit::alongPath(run.path, s, p, d);
        kit::box(props, kit::place(p + glm::vec3(d.z, 0, -d.x) * 0.2f, 0), {0.12f, 0.75f, 0.12f}, {0.5f, 0.5f, 0.52f, 1});
    }
}

void delineators(MeshData& props, const std::vector<glm::vec3>& edge, float offset, float spacing) {
    const auto path = kit::offsetPath(resamplePath(edge, 10.0f), offset);
    const float len = kit::pathLength(path);
    for (float s = spacing * 0.5f; s < len; s += spacing) {
        glm::vec3 p, d;
        kit::alongPath(path, s, p, d);
        const float yaw = std::atan2(d.x, d.z) * 180.0f / kPi;
        kit::box(props, kit::place(p, yaw), {0.12f, 0.85f, 0.12f}, kWhite);
        kit::box(props, kit::place(p + glm::vec3(0, 0.85f, 0), yaw), {0.13f, 0.2f, 0.13f}, {0.08f, 0.08f, 0.08f, 1});
    }
}

void streetLamps(MeshData& props, MeshData& lamps, const std::vector<glm::vec3>& edge, float spacing) {
    const auto path = kit::offsetPath(resamplePath(edge, 10.0f), 0.6f);
    const float len = kit::pathLength(path);
    for (float s = spacing * 0.5f; s < len - 5.0f; s += spacing) {
        glm::vec3 p, d;
        kit::alongPath(path, s, p, d);
        const glm::vec3 in(-d.z, 0, d.x);  // toward the road
        const float yaw = std::atan2(in.x, in.z) * 180.0f / kPi;
        kit::prism(props, kit::place(p + glm::vec3(0, 0.15f, 0)), 0.1f, 0.07f, 7.0f, 4, {0.25f, 0.27f, 0.3f, 1}, false);
        kit::box(props, kit::place(p + in * 0.9f + glm::vec3(0, 7.0f, 0), yaw), {0.25f, 0.15f, 1.8f}, {0.25f, 0.27f, 0.3f, 1});
        kit::flatQuad(lamps, kit::place(p + in * 1.4f + glm::vec3(0, 6.98f, 0), yaw), {0.3f, 0.7f}, glm::vec4(1), false);
    }
}

void trees(const RoadPlan& plan, MeshData& out, std::uint32_t seed, int count, float clearance, float (*ground)(float, float)) {
    int placed = 0;
    for (int attempt = 0; attempt < count * 12 && placed < count; ++attempt) {
        const std::uint32_t h = kit::hash(seed, static_cast<std::uint32_t>(attempt));
        // Half the trees line the road, the rest stand in loose woods.
        const bool roadside = attempt % 2 == 0;
        glm::vec2 p((kit::unit(h) - 0.5f) * 290.0f, (kit::unit(h >> 3 ^ 0x5bd1e995u) - 0.5f) * 290.0f);
        const float d = plan.distanceToRoad(p);
        if (d < clearance) continue;
        if (plan.kind == TileKind::Lot && std::fabs(p.x) < 32.0f && p.y > 80.0f) continue;  // the depot
        if (roadside && d > clearance + 25.0f) continue;
        if (!roadside && kit::unit(kit::hash(static_cast<std::uint32_t>(p.x / 40 + 100), static_cast<std::uint32_t>(p.y / 40 + 100), seed)) < 0.45f)
            continue;
        const float y = ground ? ground(p.x, p.y) : kGroundY;
        const int kind = static_cast<int>(kit::hash(h, 7) % 3);
        kit::tree(out, {p.x, y, p.y}, 7.0f + 7.0f * kit::unit(h >> 11), kind, h);
        ++placed;
    }
}

// --- ground ----------------------------------------------------------------------------------

float passGround(float x, float z) {
    // A flat shoulder wider than a ground cell keeps the slopes' triangles off the asphalt.
    const float road = passHeight(z) - 0.3f;
    const float ax = std::fabs(x);
    if (ax < 13.0f) return road;
    const float t = std::min((ax - 13.0f) / 137.0f, 1.0f);
    const float zf = std::cos(kPi * z / 300.0f);  // the hills die out toward the tile's ends
    const float ridge = 55.0f * std::sin(kPi * t) * std::pow(std::max(zf, 0.0f), 0.7f);
    const float rough = 3.0f * std::sin(x * 0.11f + z * 0.07f) * std::sin(z * 0.13f) * t;
    const float blend = std::min((ax - 13.0f) / 8.0f, 1.0f);
    return road * (1.0f - t) + (ridge + rough) * blend;
}

MeshData groundMesh(const RoadPlan& plan, std::uint32_t seed) {
    const bool pass = plan.kind == TileKind::Pass;
    const bool city = plan.roadClass == RoadClassKind::City && plan.kind != TileKind::Lot;
    auto height = [pass](float x, float z) { return pass ? passGround(x - 150.0f, z - 150.0f) : kGroundY; };
    MeshData g = meshes::terrainPatch({300.0f, 300.0f}, pass ? 28 : 6, height, 60.0f);
    for (std::size_t i = 0; i < g.positions.size(); ++i) {
        glm::vec3& p = g.positions[i];
        p.x -= 150.0f;
        p.z -= 150.0f;
        const float n = kit::unit(kit::hash(static_cast<std::uint32_t>(p.x + 1000), static_cast<std::uint32_t>(p.z + 1000), seed));
        glm::vec4 c;
        if (city) {
            c = glm::vec4(0.55f, 0.54f, 0.52f, 1) * (0.95f + 0.08f * n);
        } else if (pass) {
            const float slope = 1.0f - g.normals[i].y;
            const glm::vec4 grass{0.32f, 0.42f, 0.2f, 1}, rock{0.5f, 0.47f, 0.44f, 1}, snow{0.93f, 0.94f, 0.97f, 1};
            c = glm::mix(grass, rock, std::clamp(slope * 3.0f + (p.y - 20.0f) / 30.0f, 0.0f, 1.0f));
            if (p.y > 44.0f) c = glm::mix(c, snow, std::clamp((p.y - 44.0f) / 6.0f, 0.0f, 1.0f));
            c *= 0.92f + 0.12f * n;
        } else {
            c = glm::vec4(0.34f + 0.06f * n, 0.47f + 0.05f * n, 0.21f, 1);
        }
        c.a = 1.0f;
        g.colours[i] = c;
    }
    return g;
}

// --- special pieces --------------------------------------------------------------------------

std::vector<glm::vec2> arch(float halfWidth, float wallTop, float crown, bool leftToRight, int segments) {
    std::vector<glm::vec2> out;
    for (int k = 0; k <= segments; ++k) {
        const float t = static_cast<float>(k) / segments;
        const float theta = leftToRight ? kPi * (1.0f - t) : kPi * t;
        out.push_back({halfWidth * std::cos(theta), wallTop + (crown - wallTop) * std::sin(theta)});
    }
    return out;
}

void tunnel(const TileLayout& l, float roadWidth, SceneryGeometry& g, MeshData& lamps) {
    const float inner = 9.5f, outer = 10.7f;
    const float top = std::max(l.tunnelHeight, 5.5f);
    const std::vector<glm::vec3> path = {{0, 0, l.tunnelFrom}, {0, 0, l.tunnelTo}};
    // Inner skin facing the road: pale tiled walls up to the lamps' glare, a sooty vault above.
    // Outer skin the other way.
    constexpr float kTiles = 3.0f;
    const std::vector<glm::vec2> leftWall = {{-inner, 0.0f}, {-inner, kTiles}};
    const std::vector<glm::vec2> rightWall = {{inner, kTiles}, {inner, 0.0f}};
    std::vector<glm::vec2> vault = {{-inner, kTiles}};
    for (glm::vec2 p : arch(inner, top - 2.0f, top, true, 10)) vault.push_back(p);
    vault.push_back({inner, kTiles});
    std::vector<glm::vec2> out = {{outer, 0.0f}};
    for (glm::vec2 p : arch(outer, top - 1.0f, top + 1.6f, false, 10)) out.push_back(p);
    out.push_back({-outer, 0.0f});
    PartMesh shell{"Tunel", 0, "Tunel", PartMaterial::Props, {}, true};
    const glm::vec4 tiles{0.58f, 0.57f, 0.53f, 1}, soot{0.2f, 0.2f, 0.19f, 1};
    appendMesh(shell.mesh, meshes::extrusion(leftWall, path, false, tiles));
    appendMesh(shell.mesh, meshes::extrusion(rightWall, path, false, tiles));
    appendMesh(shell.mesh, meshes::extrusion(vault, path, false, soot));
    appendMesh(shell.mesh, meshes::extrusion(out, path, false, {0.62f, 0.6f, 0.56f, 1}));
    // Raised walkways from the road's edge to the walls, where the open road has its verges.
    const float edge = roadWidth * 0.5f;
    const std::vector<glm::vec2> walkway = {{edge, -0.1f}, {inner + 0.05f, -0.1f}, {inner + 0.05f, 0.25f}, {edge, 0.25f}};
    for (const auto& side : {path, kit::reversed(path)}) extrude(shell.mesh, walkway, side, {0.4f, 0.39f, 0.37f, 1});
    // Portal faces: quads between the two skins at each end.
    for (float z : {l.tunnelFrom, l.tunnelTo}) {
        std::vector<glm::vec2> a = {{inner, 0}}, b = {{outer, 0}};
        for (glm::vec2 p : arch(inner, top - 2.0f, top, false, 10)) a.push_back(p);
        for (glm::vec2 p : arch(outer, top - 1.0f, top + 1.6f, false, 10)) b.push_back(p);
        a.push_back({-inner, 0});
        b.push_back({-outer, 0});
        const bool front = z > 0;
        for (std::size_t k = 0; k + 1 < a.size(); ++k) {
            MeshData q;
            const glm::vec3 p0(a[k], z), p1(a[k + 1], z), p2(b[k + 1], z), p3(b[k], z);
            q.positions = {{p0.x, p0.y, z}, {p1.x, p1.y, z}, {p2.x, p2.y, z}, {p3.x, p3.y, z}};
            const glm::vec3 n(0, 0, front ? 1.0f : -1.0f);
            q.normals = {n, n, n, n};
            q.uvs.assign(4, glm::vec2(0.04f));
            q.colours.assign(4, glm::vec4(0.7f, 0.68f, 0.64f, 1));
            q.indices = front ? std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
            appendMesh(shell.mesh, q);
        }
    }
    g.parts.push_back(std::move(shell));
    // Two rows of light strips under the vault, close enough to read as bands at speed.
    for (float z = l.tunnelFrom + 3.0f; z < l.tunnelTo - 2.0f; z += 6.0f)
        for (float x : {-4.0f, 4.0f}) kit::flatQuad(lamps, kit::place({x, top - 0.35f, z}), {0.45f, 4.0f}, glm::vec4(1), false);
}

void fillingStation(const TileLayout& l, MeshData& props, MeshData& facade, MeshData& lamps) {
    for (const BoxVolume& v : l.fuelVolumes) {
        const float side = v.position.x > 0 ? 1.0f : -1.0f;
        const float cx = v.position.x, hz = v.size.z * 0.5f;
        // Canopy on six pillars, pumps on two islands beneath it.
        for (float z : {-hz + 6.0f, 0.0f, hz - 6.0f})
            for (float dx : {-5.0f, 5.0f})
                kit::prism(props, kit::place({cx + dx, 0, z}), 0.3f, 0.3f, 6.2f, 4, {0.85f, 0.85f, 0.85f, 1}, false);
        kit::box(props, kit::place({cx, 6.2f, 0}), {v.size.x + 2.0f, 0.9f, v.size.z + 4.0f}, {0.93f, 0.93f, 0.93f, 1}, true);
        kit::box(props, kit::place({cx, 6.2f, 0}), {v.size.x + 2.1f, 0.35f, v.size.z + 4.1f}, {0.8f, 0.12f, 0.1f, 1});
        kit::flatQuad(lamps, kit::place({cx, 6.18f, 0}), {v.size.x - 2.0f, v.size.z - 4.0f}, glm::vec4(1), false);
        for (float z = -hz + 10.0f; z <= hz - 10.0f; z += 10.0f)
            for (float dx : {-3.2f, 3.2f}) {
                kit::box(props, kit::place({cx + dx, 0, z}), {1.2f, 0.2f, 4.0f}, kKerb);
                kit::box(props, kit::place({cx + dx, 0.2f, z}), {0.7f, 1.7f, 1.0f}, {0.9f, 0.9f, 0.88f, 1});
                kit::box(props, kit::place({cx + dx, 1.5f, z}), {0.72f, 0.4f, 1.02f}, {0.8f, 0.12f, 0.1f, 1});
            }
        // Shop behind the forecourt.
        const float shopX = cx + side * (v.size.x * 0.5f + 14.0f);
        const std::size_t from = facade.positions.size();
        kit::box(facade, kit::place({shopX, kGroundY, 0}), {14.0f, 4.6f, 26.0f}, {0.93f, 0.9f, 0.84f, 1});
        for (std::size_t i = from; i < facade.positions.size(); ++i) {
            const glm::vec3 p = facade.positions[i];
            const glm::vec3 n = facade.normals[i];
            facade.uvs[i] = n.y > 0.5f ? glm::vec2(kFacadePlainU, kFacadePlainV)
                                       : glm::vec2((std::fabs(n.x) > 0.5f ? p.z : p.x) / kFacadeBayMetres, p.y / kFacadeBayMetres);
        }
        kit::box(props, kit::place({shopX, 4.5f, 0}), {14.4f, 0.5f, 26.4f}, {0.8f, 0.12f, 0.1f, 1});
        // Price pylon by the slip road.
        const float pz = -hz - 30.0f;
        kit::box(props, kit::place({cx + side * 4.0f, 0, pz}), {0.5f, 7.0f, 0.5f}, {0.4f, 0.4f, 0.42f, 1});
        kit::box(props, kit::place({cx + side * 4.0f, 7.0f, pz}), {0.4f, 3.0f, 2.4f}, {0.8f, 0.12f, 0.1f, 1});
        kit::box(props, kit::place({cx + side * 4.0f, 8.1f, pz}), {0.45f, 1.2f, 2.0f}, {0.95f, 0.85f, 0.2f, 1});
    }
}

void parkingLot(const TileLayout& l, MeshData& props, MeshData& facade) {
    const BoxVolume& box = l.parkingBox;
    auto line = [&](glm::vec3 at, glm::vec2 size) { kit::flatQuad(props, kit::place(at + glm::vec3(0, 0.012f, 0)), size, kWhite, true); };
    // The drive-in bay of the spot, and bays of the same size beside it.
    for (float x : {box.position.x, box.position.x - 2.0f * box.size.x - 0.5f}) {
        const float x0 = x - box.size.x * 0.5f, x1 = x + box.size.x * 0.5f, z0 = box.position.z - box.size.z * 0.5f,
                    z1 = box.position.z + box.size.z * 0.5f;
        line({x0, 0, (z0 + z1) * 0.5f}, {0.15f, box.size.z});
        line({x1, 0, (z0 + z1) * 0.5f}, {0.15f, box.size.z});
        line({x, 0, z1}, {box.size.x, 0.15f});
        line({x, 0, z0}, {box.size.x, 0.3f});
    }
    // Fence round the lot and a depot at its end.
    const float hx = l.lotVolume.size.x * 0.5f + 2.0f;
    const float z0 = -25.0f, z1 = l.lotVolume.position.z + l.lotVolume.size.z * 0.5f + 10.0f;
    const std::vector<glm::vec2> fence = {{0.0f, 0.0f}, {0.08f, 0.0f}, {0.08f, 1.9f}, {0.0f, 1.9f}};
    extrude(props, fence, {{hx, 0, z0}, {hx, 0, z1}}, {0.55f, 0.6f, 0.55f, 1});
    extrude(props, fence, {{-hx, 0, z1}, {-hx, 0, z0}}, {0.55f, 0.6f, 0.55f, 1});
    const std::size_t from = facade.positions.size();
    kit::box(facade, kit::place({0, kGroundY, z1 + 16.0f}), {44.0f, 9.6f, 24.0f}, {0.78f, 0.8f, 0.84f, 1});
    for (std::size_t i = from; i < facade.positions.size(); ++i) {
        const glm::vec3 p = facade.positions[i], n = facade.normals[i];
        facade.uvs[i] = n.y > 0.5f ? glm::vec2(kFacadePlainU, kFacadePlainV)
                                   : glm::vec2((std::fabs(n.x) > 0.5f ? p.z : p.x) / (kFacadeBayMetres * 1.5f), p.y / (kFacadeBayMetres * 1.5f));
    }
    for (float x = -15.0f; x <= 15.0f; x += 7.5f)  // loading doors
        kit::box(props, kit::place({x, 0, z1 + 3.95f}), {4.0f, 4.4f, 0.12f}, {0.35f, 0.42f, 0.5f, 1});
    kit::box(props, kit::place({0, 9.5f, z1 + 16.0f}), {44.4f, 0.4f, 24.4f}, {0.3f, 0.34f, 0.4f, 1});
}

// --- volumes ---------------------------------------------------------------------------------

void roadVolumes(const RoadPlan& plan, SceneryGeometry& g) {
    constexpr float kHeight = 4.0f;
    auto add = [&](glm::vec3 a, glm::vec3 b, float width) {
        const glm::vec3 d = b - a;
        const float len = glm::length(d);
        if (len < 0.5f) return;
        TriggerBox t{"RoadVolume", "", shared::layers::RoadVolume, (a + b) * 0.5f + glm::vec3(0, kHeight * 0.5f - 0.5f, 0),
                     math::lookRotation(d / len), {width, kHeight, len + 1.0f}, "RoadVolumes"};
        g.triggers.push_back(t);
    };
    for (const RoadStrip& s : plan.strips) {
        // Pieces of at most 30 m along the path, bent paths in several.
        std::size_t i = 0;
        while (i + 1 < s.path.size()) {
            std::size_t j = i + 1;
            while (j + 1 < s.path.size() && glm::length(s.path[j + 1] - s.path[i]) < 30.0f) ++j;
            if (j == i + 1 && glm::length(s.path[j] - s.path[i]) > 40.0f) {
                const int n = static_cast<int>(std::ceil(glm::length(s.path[j] - s.path[i]) / 40.0f));
                for (int k = 0; k < n; ++k)
                    add(glm::mix(s.path[i], s.path[j], float(k) / n), glm::mix(s.path[i], s.path[j], float(k + 1) / n), s.width);
            } else {
                add(s.path[i], s.path[j], s.width);
            }
            i = j;
        }
    }
    for (const RoadPad& pad : plan.pads) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : pad.outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
        g.triggers.push_back({"RoadVolume", "", shared::layers::RoadVolume, glm::vec3((lo.x + hi.x) * 0.5f, kHeight * 0.5f - 0.5f, (lo.z + hi.z) * 0.5f),
                              glm::quat(1, 0, 0, 0), {hi.x - lo.x, kHeight, hi.z - lo.z}, "RoadVolumes"});
    }
}

// --- signs -----------------------------------------------------------------------------------

void signBoards(const TileLayout& l, MeshData& props) {
    for (const SignSlot& s : l.signs) {
        const float h = 0.5f + 0.7f * static_cast<float>(std::max(1, s.lines));
        const float w = 3.2f;
        const glm::mat4 at = kit::place({s.position.x, 0, s.position.z}, s.yaw);
        const float bottom = s.position.y - h * 0.5f;
        for (float x : {-w * 0.4f, w * 0.4f}) kit::box(props, at * kit::place({x, 0, 0.1f}), {0.1f, bottom + h - 0.1f, 0.1f}, kSteel);
        kit::box(props, at * kit::place({0, bottom, 0}), {w, h, 0.08f}, {0.05f, 0.33f, 0.2f, 1}, true);
        kit::box(props, at * kit::place({0, bottom - 0.04f, 0}), {w + 0.1f, h + 0.08f, 0.06f}, kWhite, false);
    }
}

// --- assembly --------------------------------------------------------------------------------

SceneryGeometry tileGeometry(const std::string& name) {
    SceneryGeometry g;
    const TileLayout* l = worldData().tile(name);
    if (!l) return g;
    const RoadPlan plan = planFor(*l);
    const std::uint32_t seed = kit::hash(shared::hashText(name));

    PartMesh road{"Road", shared::layers::Road, "Road", PartMaterial::Road, roadSurface(plan, plan.kind == TileKind::Tunnel ? 0.55f : 1.0f), true};
    PartMesh ground{"Ground", shared::layers::Terrain, "", PartMaterial::Ground, groundMesh(plan, seed), true};
    MeshData props, treeMesh, lamps, facade;

    const bool city = plan.roadClass == RoadClassKind::City;
    const bool urban = city && plan.kind != TileKind::Lot;  // the lot stands in the country
    if (city || plan.kind == TileKind::Junction) {
        sidewalks(plan, props);
        if (city)
            for (const auto& edge : roadEdges(plan))
                for (const auto& piece : splitOffSurface(plan, edge)) streetLamps(props, lamps, kit::offsetPath(piece, 2.8f), 36.0f);
    } else if (const auto rails = guardRailRuns(plan); !rails.empty()) {
        for (const BarrierRun& r : rails) guardRail(props, r);
    } else if (plan.kind == TileKind::Fuel) {
        for (const auto& edge : roadEdges(plan))
            for (const auto& piece : splitOffSurface(plan, edge)) delineators(props, piece, 1.5f, 25.0f);
    } else if (plan.kind != TileKind::Tunnel) {
        for (const auto& edge : roadEdges(plan)) delineators(props, edge, 1.2f, 50.0f);
    }
    for (const BarrierRun& m : medianRuns(plan)) medianBarrier(props, m, plan.kind == TileKind::Tunnel ? 0.5f : 1.0f);

    switch (plan.kind) {
        case TileKind::Tunnel: tunnel(*l, plan.width, g, lamps); break;
        case TileKind::Fuel: fillingStation(*l, props, facade, lamps); break;
        case TileKind::Lot: parkingLot(*l, props, facade); break;
        default: break;
    }
    if (!urban && plan.kind != TileKind::Tunnel) {
        const float clear = plan.kind == TileKind::Fuel ? 40.0f : plan.kind == TileKind::Lot ? 14.0f : plan.width * 0.5f + 4.0f;
        trees(plan, treeMesh, seed, plan.kind == TileKind::Pass ? 18 : 26, clear,
              plan.kind == TileKind::Pass ? passGround : nullptr);
    }
    signBoards(*l, props);

    g.parts.push_back(std::move(road));
    g.parts.push_back(std::move(ground));
    if (!props.empty()) g.parts.push_back({"Props", shared::layers::Scenery, "", PartMaterial::Props, std::move(props), false});
    if (!facade.empty()) g.parts.push_back({"Buildings", shared::layers::Scenery, "", PartMaterial::Facade, std::move(facade), false});
    if (!treeMesh.empty()) g.parts.push_back({"Trees", shared::layers::Trees, "", PartMaterial::Props, std::move(treeMesh), false});
    if (!lamps.empty()) g.parts.push_back({"Lamps", shared::layers::Scenery, "", PartMaterial::Lamps, std::move(lamps), false});
    roadVolumes(plan, g);
    for (const BoxVolume& v : l->fuelVolumes)
        g.triggers.push_back({"Fuel", "Fuel", shared::layers::Fuel, v.position, glm::quat(1, 0, 0, 0), v.size, ""});
    return g;
}

SceneryCache& cache() {
    static SceneryCache c;
    return c;
}

// The rails' boxes of a template, worked out once: every copy of the tile gets the same.
const std::vector<RailBox>& railBoxes(const TileLayout& layout) {
    static std::map<std::string, std::vector<RailBox>> made;
    auto it = made.find(layout.name);
    if (it == made.end()) it = made.emplace(layout.name, railColliders(guardRailRuns(planFor(layout)))).first;
    return it->second;
}

// Solid, on the scenery layer and untagged: the road check and the traffic's road probe only
// know "Road" surfaces, so a rail never counts as road.
void addRailColliders(World& world, GameObject& root, const std::vector<RailBox>& rails) {
    if (rails.empty()) return;
    GameObject* group = world.createObject("GuardRails", &root.transform());
    group->setLayer(shared::layers::Scenery);
    for (const RailBox& b : rails) {
        GameObject* o = world.createObject("GuardRail", &group->transform());
        o->setLayer(shared::layers::Scenery);
        o->transform().setLocalPosition(b.centre);
        o->transform().setLocalRotation(b.rotation);
        o->addComponent<BoxCollider>()->size = b.size;
    }
}

}  // namespace

GameObject* buildTile(World& world, const std::string& name) {
    const TileLayout* layout = worldData().tile(name);
    if (!layout) {
        Log::error("world content: world/templates.json has no road tile '" + name + "'");
        return nullptr;
    }
    GameObject* root = world.createObject(name);
    cache().stamp(*root, name, &tileGeometry);
    addRailColliders(world, *root, railBoxes(*layout));
    std::vector<GameObject*> signs;
    std::vector<int> lines;
    for (std::size_t k = 0; k < layout->signs.size(); ++k) {
        const SignSlot& s = layout->signs[k];
        GameObject* sign = world.createObject("Placa" + std::to_string(k), &root->transform());
        sign->setLayer(shared::layers::Signs);
        sign->transform().setLocalPosition(s.position);
        sign->transform().setLocalEulerAngles({0.0f, s.yaw, 0.0f});
        signs.push_back(sign);
        lines.push_back(s.lines);
    }
    attachTileComponents(*root, signs, lines);
    return root;
}

void prepareTiles() {
    for (const TileLayout& t : worldData().tiles) cache().prepare(t.name, &tileGeometry);
}

void registerTileTemplates() {
    for (const TileLayout& t : worldData().tiles) {
        const std::string name = t.name;
        Templates::add("Pistas/" + name, [name](World& w) { return buildTile(w, name); });
    }
}

}  // namespace content::world
