/*
 * Generates mountain meshes in code and registers a "Montanhas/" template for each name. A name
 * picks a shape and a seed, the shape picks either a disc of rings or a grid with a tunnel
 * opening, and mountainMesh then adds normals, uvs and colours. Meshes are built in a unit-sized
 * space, about 1 wide and 1 high, and rely on the placement's scale for their real size.
 * buildMountain keeps finished meshes in a cache by name, so instances share them until the
 * palette generation changes.
 */
#include "content/world/MountainTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "shared/Layers.h"
#include "content/mesh/MeshKit.h"
#include "content/world/WorldData.h"
#include "content/world/WorldPalette.h"
#include "content/world/WorldComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "shared/MathConstants.h"

using namespace engine;

namespace content::world {

namespace kit = content::mesh;

namespace {

using shared::kPi;

enum class Shape { Peak, Ridge, Massif, Hill, Tunnel };

// Matching is exact, so a name from the world data that is not listed here still gets a mesh, as a
// hill.
Shape shapeOf(const std::string& name) {
    if (name == "AlpsPeak") return Shape::Peak;
    if (name == "AlpsRidge") return Shape::Ridge;
    if (name == "AlpsMassif") return Shape::Massif;
    if (name == "TunnelMountain") return Shape::Tunnel;
    return Shape::Hill;
}

// Each octave is 1 minus an absolute wave, which leaves sharp crests where the wave crosses zero.
// The weights 1, 0.5 and 0.25 add up to 1.75, so the final division keeps the result within 0..1.
float ridgeNoise(float x, float z, std::uint32_t seed) {
    float v = 0, amp = 1, f = 6;
    for (int o = 0; o < 3; ++o) {
        const float s = kit::unit(kit::hash(seed, static_cast<std::uint32_t>(o)));
        v += amp * (1.0f - std::fabs(std::sin(x * f + s * 6.0f) * std::cos(z * f * 1.3f + s * 4.0f)));
        amp *= 0.5f;
        f *= 2.1f;
    }
    return v / 1.75f;
}

// Height (0..1) at unit position, 0 on the footprint's rim.
float heightAt(Shape shape, float x, float z, std::uint32_t seed) {
    // Doubling the distance puts the rim, r = 1, at 0.5 from the centre, the edge of the unit
    // footprint.
    const float r = std::sqrt(x * x + z * z) * 2.0f;
    if (r >= 1.0f) return 0.0f;
    const float rim = 1.0f - r;
    const float n = ridgeNoise(x, z, seed);
    switch (shape) {
        case Shape::Peak: return std::pow(rim, 1.05f) * (0.8f + 0.2f * n);
        case Shape::Ridge: {
            // The crest runs along x and falls to zero at |z| = 0.5. Clamping the base at 0 below
            // matters because pow of a negative number with a fractional exponent is NaN.
            const float across = std::fabs(z) * 2.0f;
            return std::pow(rim, 0.7f) * std::pow(std::max(0.0f, 1.0f - across), 1.2f) * (0.75f + 0.25f * n) *
                   (0.8f + 0.2f * std::cos(x * 9.0f));
        }
        case Shape::Massif: {
            const float a = std::pow(rim, 0.8f);
            const float summits = 0.7f + 0.3f * std::cos(x * 11.0f + 1.0f) * std::cos(z * 9.0f);
            return a * summits * (0.8f + 0.2f * n);
        }
        default: {
            // Squared cosine is level at both the centre and the rim, so a hill has a round top
            // and meets the ground without a crease.
            const float c = std::cos(r * kPi * 0.5f);
            return c * c * (0.9f + 0.1f * n);
        }
    }
}

glm::vec4 colourAt(Shape shape, float h, float slope, float n) {
    const glm::vec4 grass{0.3f, 0.42f, 0.19f, 1}, forest{0.16f, 0.3f, 0.15f, 1}, rock{0.47f, 0.45f, 0.43f, 1},
        snow{0.94f, 0.95f, 0.98f, 1};
    if (shape == Shape::Hill) return glm::mix(grass, forest, std::clamp(n * 0.8f + h * 0.4f, 0.0f, 1.0f));
    glm::vec4 c = glm::mix(forest, grass, std::clamp(h * 3.0f, 0.0f, 1.0f));
    // Steepness brings rock in lower down: at h = 0.4 a slope of 0.2 gives 0.45 + 0.3 = 0.75 rock,
    // against 0.45 on level ground.
    c = glm::mix(c, rock, std::clamp((h - 0.25f) * 3.0f + slope * 1.5f, 0.0f, 1.0f));
    // Snow starts near h = 0.62, with n blurring the line and steep faces shedding it. The tunnel
    // mountain gets none up to 0.75.
    if (shape != Shape::Tunnel || h > 0.75f) c = glm::mix(c, snow, std::clamp((h - 0.62f + n * 0.08f) * 6.0f - slope, 0.0f, 1.0f));
    c *= 0.92f + 0.12f * n;
    // The brightness factor above also scaled alpha, so it is put back to 1.
    c.a = 1;
    return c;
}

MeshData radialMountain(Shape shape, std::uint32_t seed) {
    constexpr int kRings = 11, kSectors = 20;
    MeshData m;
    auto vertex = [&](float x, float z) {
        const float h = heightAt(shape, x, z, seed);
        // Sinks the whole surface a little, so the rim ends at y = -0.01, under the base plane,
        // instead of level with it.
        m.positions.push_back({x, h - 0.01f, z});
    };
    vertex(0, 0);
    for (int ring = 1; ring <= kRings; ++ring) {
        const float r = 0.5f * static_cast<float>(ring) / kRings;
        for (int s = 0; s < kSectors; ++s) {
            // Odd rings turn by half a sector, 9 degrees, so vertices of neighbouring rings are
            // staggered.
            const float a = 2.0f * kPi * (s + 0.5f * (ring % 2)) / kSectors;
            vertex(std::sin(a) * r, std::cos(a) * r);
        }
    }
    for (int s = 0; s < kSectors; ++s)
        m.indices.insert(m.indices.end(), {0u, static_cast<std::uint32_t>(1 + s), static_cast<std::uint32_t>(1 + (s + 1) % kSectors)});
    for (int ring = 1; ring < kRings; ++ring) {
        // Vertex 0 is the centre and ring k starts at 1 + (k - 1) * 20, so ring 1 starts at 1 and
        // ring 2 at 21.
        const auto a0 = static_cast<std::uint32_t>(1 + (ring - 1) * kSectors), b0 = a0 + kSectors;
        for (int s = 0; s < kSectors; ++s) {
            const std::uint32_t s1 = static_cast<std::uint32_t>((s + 1) % kSectors), s0 = static_cast<std::uint32_t>(s);
            if (ring % 2 == 1) {  // odd outer rings are turned half a sector
                m.indices.insert(m.indices.end(), {a0 + s0, b0 + s0, a0 + s1, a0 + s1, b0 + s0, b0 + s1});
            } else {
                m.indices.insert(m.indices.end(), {a0 + s0, b0 + s0, b0 + s1, a0 + s0, b0 + s1, a0 + s1});
            }
        }
    }
    // Triangles face up: flip any that came out the other way.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // The sign of y is a valid test because the surface has one height per x and z, so no
        // triangle may face down.
        if (glm::cross(b - a, c - a).y < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    return m;
}

// A ridge across the tunnel's line (z), with a bore at the foot of each end face.
MeshData tunnelMountain(std::uint32_t seed) {
    // Bore sized for the tunnel shell under the generator's 240 x 170 x 260 placement.
    const float holeW = 11.4f / 240.0f, holeH = 9.4f / 170.0f;
    // Columns across; each bore side appears twice, once with the ground below it and once with
    // the bore's roof, so the end faces leave a clean rectangular opening.
    struct Column {
        float x;
        // Decides where the column's lower vertex sits on the end faces: at the bore's roof if
        // true, on the ground if false.
        bool inBore;
    };
    std::vector<Column> xs;
    constexpr int kAcross = 18;
    for (int k = 0; k <= kAcross; ++k) {
        const float x = -0.5f + static_cast<float>(k) / kAcross;
        // holeW is half the bore's width. A regular column that falls on a bore side is skipped,
        // since both sides are added by hand below.
        if (std::fabs(std::fabs(x) - holeW) > 1e-4f) xs.push_back({x, std::fabs(x) < holeW});
    }
    xs.push_back({-holeW, false});
    xs.push_back({-holeW, true});
    xs.push_back({holeW, true});
    xs.push_back({holeW, false});
    // Must be stable: the paired columns have equal x, and their push order, ground then roof on
    // the left and roof then ground on the right, makes the bore's sides vertical. Swapped, the
    // opening would get slanted edges.
    std::stable_sort(xs.begin(), xs.end(), [](const Column& a, const Column& b) { return a.x < b.x; });
    constexpr int kAlong = 12;
    MeshData m;
    auto top = [&](float x, float z) {
        // The crest sinks to 0.18 at both ends. Rounding can make the cosine at z = 0.5 slightly
        // negative, hence the clamp before pow.
        const float s = 0.18f + 0.82f * std::pow(std::max(std::cos(kPi * z), 0.0f), 0.6f);
        const float f = std::max(0.0f, 1.0f - std::pow(std::fabs(2.0f * x), 1.6f));
        const float n = ridgeNoise(x, z, seed);
        // Holds the ground near the bore at 2.2 times the roof height or more, so lowering the
        // factors above cannot let the surface cut into the opening.
        return std::max(s * f * (0.85f + 0.15f * n), std::fabs(x) < holeW * 1.6f ? holeH * 2.2f : 0.0f);
    };
    const auto cols = static_cast<std::uint32_t>(xs.size());
    for (int j = 0; j <= kAlong; ++j) {
        const float z = -0.5f + static_cast<float>(j) / kAlong;
        for (const Column& c : xs) m.positions.push_back({c.x, top(c.x, z), z});
    }
    for (int j = 0; j < kAlong; ++j)
        for (std::uint32_t i = 0; i + 1 < cols; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j) * cols + i, b = a + 1, c = a + cols, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    // Strips between paired columns have no area, so their cross product is zero and they pass
    // through unchanged.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        if (glm::cross(b - a, c - a).y < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    // End faces: from the top contour down to the ground, leaving the bore open.
    for (float z : {-0.5f, 0.5f}) {
        // The faces get their own vertices, two per column with the top one first, so they share
        // no index with the slope above.
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const float x = xs[i].x;
            m.positions.push_back({x, top(x, z), z});
            m.positions.push_back({x, xs[i].inBore ? holeH : 0.0f, z});
        }
        // Bore walls: at x = +-holeW the bottom rises from the ground to the bore's roof.
        for (std::uint32_t i = 0; i + 1 < cols; ++i) {
            const std::uint32_t t0 = base + 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
            std::uint32_t tri1[3] = {t0, b0, t1}, tri2[3] = {t1, b0, b1};
            for (auto* tri : {tri1, tri2}) {
                const glm::vec3 a = m.positions[tri[0]], b = m.positions[tri[1]], c = m.positions[tri[2]];
                const float nz = glm::cross(b - a, c - a).z;
                // Drops triangles without area: those between paired columns, and those at the
                // outer edges, where top and bottom meet at height 0.
                if (std::fabs(nz) < 1e-9f) continue;
                // Turns each face outwards, towards +z at the far end and -z at the near one.
                if ((z > 0) != (nz > 0)) std::swap(tri[1], tri[2]);
                m.indices.insert(m.indices.end(), {tri[0], tri[1], tri[2]});
            }
        }
    }
    return m;
}

MeshData mountainMesh(const std::string& name) {
    const Shape shape = shapeOf(name);
    // Seeding from the name alone gives a mountain the same form each time it is built.
    const std::uint32_t seed = kit::hash(shared::hashText(name));
    MeshData m = shape == Shape::Tunnel ? tunnelMountain(seed) : radialMountain(shape, seed);
    // Must come before the colour loop, which reads the normals to find the slope.
    computeNormals(m);
    m.colours.resize(m.positions.size());
    m.uvs.assign(m.positions.size(), glm::vec2(0.04f));
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i];
        // Slope judged at the typical placement (about 300 m across, 350 m high).
        const glm::vec3 n = glm::normalize(m.normals[i] * glm::vec3(1.0f / 300.0f, 1.0f / 350.0f, 1.0f / 300.0f));
        // Slope is 0 on level ground and 1 on a vertical face. A normal at 45 degrees in unit
        // space becomes n.y = 0.65 after the rescale, a slope of 0.35. The tunnel's end faces
        // reach about 1, so they come out mostly rock even at ground level.
        m.colours[i] = colourAt(shape, p.y, 1.0f - std::fabs(n.y), kit::unit(kit::hash(seed, static_cast<std::uint32_t>(i))));
    }
    return m;
}

struct MountainCache {
    unsigned generation = 0;
    std::map<std::string, MeshHandle> meshes;
};

// Without a palette the object still gets its layer and components, but no renderer.
GameObject* buildMountain(World& world, const std::string& name) {
    GameObject* root = world.createObject(name);
    root->setLayer(shared::layers::Terrain);
    static MountainCache cache;
    const WorldPalette* pal = palette();
    if (pal) {
        // Cached meshes belong to one palette generation; a new one drops all the handles so that
        // meshes are made again on demand.
        if (cache.generation != paletteGeneration()) {
            cache.meshes.clear();
            cache.generation = paletteGeneration();
        }
        MeshHandle& mesh = cache.meshes[name];
        // The map lookup inserts an empty handle for a new name, so this builds the mesh on first
        // use and later instances reuse it.
        if (!mesh) mesh = RenderSystem::current()->world().createMesh(mountainMesh(name), "Montanhas/" + name);
        auto* r = root->addComponent<MeshRenderer>();
        r->mesh = mesh;
        r->sharedMaterial = pal->ground;
        r->isStatic = false;  // pooled and moved with the terrain
    }
    attachMountainComponents(*root);
    return root;
}

}  // namespace

void registerMountainTemplates() {
    std::vector<std::string> names = worldData().mountainNames;
    // Adds the built-in names only if the world data lacks them, so these five are available in
    // any case and are not registered twice.
    for (const char* n : {"Hill", "AlpsPeak", "AlpsRidge", "AlpsMassif", "TunnelMountain"})
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    for (const std::string& name : names)
        Templates::add("Montanhas/" + name, [name](World& w) { return buildMountain(w, name); });
}

}  // namespace content::world
