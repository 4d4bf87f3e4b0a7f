/*
 * Turns the render world, as one camera sees it, into lists of draw calls. buildRenderQueue
 * empties the queue, sets up the camera matrices and frustum planes, then walks static batches,
 * dynamic instances, lines, emitters, world quads and lamps in turn. Instances are sorted so that
 * those sharing a mesh and material become one instanced draw over a run of q.matrices, and quads
 * sharing a texture become one index range. Working lists live in a store kept between calls, so
 * two queues must not be built at the same time.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// The longest of the three axis columns: scales of 1, 2 and 3 give 3, so a bounding sphere grown
// by it still covers an unevenly stretched mesh.
float maxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

bool isBlended(const Material* m) { return m && m->blend != BlendMode::Opaque; }

// One instance that passed culling. Sorting moves only this small record, while instance stays an
// index into Scratch::instances, which keeps its order.
struct Candidate {
    std::uint64_t key;
    std::uint32_t instance;
    glm::vec3 centre;
    float radius;
};

// Scratch storage reused between frames so building a queue allocates nothing once warm.
struct Scratch {
    std::vector<Candidate> candidates;
    std::vector<const MeshInstance*> instances;
    std::vector<std::pair<float, PointLight>> lights;
    std::vector<std::pair<std::uint64_t, const WorldQuadSet*>> quadSets;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

}  // namespace

int RenderQueue::drawCalls() const {
    int n = drawSky ? 1 : 0;
    n += int(staticOpaque.size() + staticBlended.size() + opaque.size() + blended.size());
    n += lines.empty() ? 0 : 1;
    n += particlesAlpha.empty() ? 0 : 1;
    n += particlesAdditive.empty() ? 0 : 1;
    n += int(worldQuadRanges.size());
    return n;
}

void RenderQueue::clear() {
    drawSky = false;
    staticOpaque.clear();
    staticBlended.clear();
    opaque.clear();
    blended.clear();
    matrices.clear();
    for (MeshData* m : {&lines, &particlesAlpha, &particlesAdditive, &worldQuads}) {
        m->positions.clear();
        m->normals.clear();
        m->uvs.clear();
        m->colours.clear();
        m->indices.clear();
    }
    worldQuadRanges.clear();
    lights.clear();
    culled = 0;
}

// A clip-space point is inside when -w <= x <= w, and likewise for y and z, so each plane is the
// matrix's w row plus or minus another row. Dividing by the normal's length makes dot + w a
// distance in world units, which the sphere test compares with a radius.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<glm::vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& plane : p) plane /= std::max(glm::length(glm::vec3(plane)), 1e-12f);
    return p;
}

// A sphere is dropped once it lies wholly behind one plane. One near a frustum corner can pass
// without touching the frustum, which costs a draw but loses nothing visible.
bool sphereInFrustum(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

void buildRenderQueue(const RenderWorld& world, const Camera& cam, float aspect, RenderQueue& q) {
    q.clear();
    const QualitySettings& quality = world.quality();
    const float distScale = quality.drawDistanceScale;
    q.view = viewMatrix(cam);
    q.projection = projectionMatrix(cam, aspect, distScale);
    q.viewProjection = q.projection * q.view;
    q.eye = cam.position;
    q.cameraRight = cam.rotation * glm::vec3(1, 0, 0);
    q.cameraUp = cam.rotation * glm::vec3(0, 1, 0);
    q.drawSky = cam.clear == CameraClear::Sky && world.sky().enabled;
    const auto planes = frustumPlanes(q.viewProjection);

    const auto layerOn = [&](int layer) { return (cam.cullingMask >> std::uint32_t(layer)) & 1u; };
    const auto inRange = [&](int layer, glm::vec3 c, float r) {
        // The near side of the sphere is measured: with a limit of 100 * 0.4 = 40, a centre 45
        // away with radius 6 passes, since 39 <= 40.
        const float limit = cam.cullDistance(layer) * distScale;
        return glm::length(c - cam.position) - r <= limit && sphereInFrustum(planes, c, r);
    };

    // This may rebuild the batches, and the indices stored below fit only the list returned here.
    const auto& batches = world.staticBatches();
    for (std::uint32_t i = 0; i < batches.size(); ++i) {
        const StaticBatch& b = batches[i];
        if (!layerOn(b.layer)) continue;
        if (!inRange(b.layer, b.bounds.centre, b.bounds.radius)) {
            ++q.culled;
            continue;
        }
        (isBlended(world.material(b.material)) ? q.staticBlended : q.staticOpaque).push_back(i);
    }

    // Dynamic instances: cull, then group by mesh and material into instanced draws.
    Scratch& s = scratch();
    s.candidates.clear();
    s.instances.clear();
    world.instances().forEach([&](InstanceHandle, const MeshInstance& inst) {
        if (inst.isStatic || !inst.visible || !layerOn(inst.layer) || isZeroScale(inst.world)) return;
        const MeshEntry* mesh = world.mesh(inst.mesh);
        if (!mesh || mesh->data.empty()) return;
        const glm::vec3 c = glm::vec3(inst.world * glm::vec4(mesh->bounds.centre, 1.0f));
        const float r = mesh->bounds.radius * maxScale(inst.world);
        if (!inRange(inst.layer, c, r)) {
            ++q.culled;
            return;
        }
        // Mesh in the high half and material in the low half: mesh 3 with material 7 gives
        // 0x300000007, so a sort by key puts equal pairs side by side.
        const std::uint64_t key = (std::uint64_t(inst.mesh.index) << 32) | inst.material.index;
        s.candidates.push_back({key, std::uint32_t(s.instances.size()), c, r});
        s.instances.push_back(&inst);
    });
    std::sort(s.candidates.begin(), s.candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    for (std::size_t i = 0; i < s.candidates.size();) {
        const MeshInstance& first = *s.instances[s.candidates[i].instance];
        InstancedDraw draw{first.mesh, first.material, std::uint32_t(q.matrices.size()), 0};
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (; i < s.candidates.size() && s.instances[s.candidates[i].instance]->mesh == first.mesh &&
               s.instances[s.candidates[i].instance]->material == first.material;
             ++i) {
            const Candidate& c = s.candidates[i];
            q.matrices.push_back(s.instances[c.instance]->world);
            lo = glm::min(lo, c.centre - c.radius);
            hi = glm::max(hi, c.centre + c.radius);
            ++draw.count;
        }
        // Centre and radius of the box around all the spheres: radius 1 at x = 0 and x = 10 gives
        // lo (-1, -1, -1), hi (11, 1, 1), centre (5, 0, 0) and a radius of about 6.2.
        draw.centre = (lo + hi) * 0.5f;
        draw.radius = glm::length(hi - lo) * 0.5f;
        (isBlended(world.material(first.material)) ? q.blended : q.opaque).push_back(draw);
    }

    world.lines().forEach([&](LineHandle, const LineRenderer& line) {
        if (line.visible && layerOn(line.layer)) appendLineRibbon(q.lines, line, cam.position);
    });

    world.emitters().forEach([&](EmitterHandle, const ParticleEmitter& e) {
        if (!e.settings.visible || !layerOn(e.settings.layer) || e.liveCount() == 0) return;
        e.appendQuads(e.settings.additive ? q.particlesAdditive : q.particlesAlpha, q.cameraRight, q.cameraUp);
    });

    // World quads grouped by texture: one call per texture.
    s.quadSets.clear();
    world.worldQuadSets().forEach([&](WorldQuadHandle, const WorldQuadSet& set) {
        if (!set.visible || set.quads.empty() || !layerOn(set.layer)) return;
        const glm::vec3 c(set.transform[3]);
        // Only the set's origin is tested, against distance and not the frustum.
        if (glm::length(c - cam.position) > cam.cullDistance(set.layer) * distScale) return;
        s.quadSets.push_back({(std::uint64_t(set.texture.index) << 32) | set.texture.generation, &set});
    });
    // Stable, so sets with the same texture keep the order the world listed them in.
    std::stable_sort(s.quadSets.begin(), s.quadSets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, set] : s.quadSets) {
        if (q.worldQuadRanges.empty() || !(q.worldQuadRanges.back().texture == set->texture))
            q.worldQuadRanges.push_back({set->texture, std::uint32_t(q.worldQuads.indices.size()), 0});
        MeshData& m = q.worldQuads;
        const glm::vec3 n = glm::normalize(glm::mat3(set->transform) * glm::vec3(0, 0, -1));
        for (const WorldQuad& wq : set->quads) {
            const auto base = std::uint32_t(m.positions.size());
            const glm::vec2 corners[4] = {{wq.min.x, wq.min.y}, {wq.max.x, wq.min.y}, {wq.max.x, wq.max.y}, {wq.min.x, wq.max.y}};
            const glm::vec2 uvs[4] = {{wq.uvMin.x, wq.uvMin.y}, {wq.uvMax.x, wq.uvMin.y}, {wq.uvMax.x, wq.uvMax.y}, {wq.uvMin.x, wq.uvMax.y}};
            for (int k = 0; k < 4; ++k) {
                m.positions.push_back(glm::vec3(set->transform * glm::vec4(corners[k], 0.0f, 1.0f)));
                m.normals.push_back(n);
                m.uvs.push_back(uvs[k]);
                m.colours.push_back(wq.colour);
            }
            // Two triangles over four corners; the second quad starts at base 4 and adds 4, 5, 6,
            // 4, 6, 7.
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        q.worldQuadRanges.back().indexCount = std::uint32_t(m.indices.size()) - q.worldQuadRanges.back().firstIndex;
    }

    // The nearest lamps that can reach what the camera sees.
    s.lights.clear();
    world.pointLights().forEach([&](PointLightHandle, const PointLight& l) {
        if (!l.enabled || l.intensity <= 0.0f || l.range <= 0.0f) return;
        // A lamp outside the view still counts if its range reaches in.
        if (!sphereInFrustum(planes, l.position, l.range)) return;
        s.lights.push_back({glm::length(l.position - cam.position), l});
    });
    std::sort(s.lights.begin(), s.lights.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With a limit of 0, as in the lowest level's table row, no lamp is kept.
    for (std::size_t i = 0; i < s.lights.size() && int(i) < quality.maxPointLights; ++i) q.lights.push_back(s.lights[i].second);
}

}  // namespace engine
