/*
 * Stores what is drawn under handles and merges instances marked static into larger meshes.
 * Changes go through the setters here because they raise staticDirty_ when a static instance or a
 * mesh is touched; staticBatches() then rebuilds all batches on its next call, so many changes
 * between two calls cost one rebuild. Bad input is logged and replaced on creation but refused on
 * update, where the old contents stay. Quality levels and particle steps are also applied from
 * here.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/core/Log.h"

namespace engine {

// Tests the longest axis, so only a matrix that shrinks all three to nearly nothing counts: scales
// of (1, 1, 0) leave a flat but visible shape.
bool isZeroScale(const glm::mat4& m) {
    const float s = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return s < 1e-6f;
}

MeshHandle RenderWorld::createMesh(MeshData data, const std::string& name) {
    MeshEntry e;
    if (!isValid(data)) {
        Log::error("mesh '" + name + "': index out of range or attribute count mismatch; drawn empty");
        data = {};
    }
    // Done before bounds and batches use the mesh: cutIntoCells() reads a normal, uv and colour
    // for every vertex without checking.
    completeAttributes(data);
    e.bounds = computeBounds(data);
    e.data = std::move(data);
    // Meshes share one counter, so new contents get a number no earlier contents had, even under
    // the same handle.
    e.version = nextMeshVersion_++;
    return meshes_.add(std::move(e));
}

bool RenderWorld::updateMesh(MeshHandle h, MeshData data) {
    MeshEntry* e = meshes_.get(h);
    if (!e) return false;
    if (!isValid(data)) {
        Log::error("mesh update: index out of range or attribute count mismatch; mesh kept");
        return false;
    }
    completeAttributes(data);
    e->bounds = computeBounds(data);
    e->data = std::move(data);
    e->version = nextMeshVersion_++;
    staticDirty_ = true;  // a static batch may hold a copy
    return true;
}

void RenderWorld::destroyMesh(MeshHandle h) {
    if (meshes_.remove(h)) staticDirty_ = true;
}

TextureHandle RenderWorld::createTexture(Image image, TextureFilter filter, TextureWrap wrap, bool mipmaps) {
    // Widened to size_t before multiplying: 30000 * 30000 * 4 is 3.6 billion, too much for a
    // 32-bit int.
    if (image.empty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        Log::error("texture: image size and pixel count disagree; white used");
        image = Image(1, 1, {255, 255, 255, 255});
    }
    Texture t;
    t.image = std::move(image);
    t.filter = filter;
    t.wrap = wrap;
    t.mipmaps = mipmaps;
    t.version = nextTextureVersion_++;
    return textures_.add(std::move(t));
}

TextureHandle RenderWorld::loadTexture(const std::string& path, TextureWrap wrap) {
    auto img = loadImageFile(path);
    return createTexture(img ? std::move(*img) : Image(1, 1, {255, 255, 255, 255}), TextureFilter::Linear, wrap);
}

TextureHandle RenderWorld::createRenderTexture(int width, int height) {
    Texture t;
    t.image = Image(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096));
    t.wrap = TextureWrap::Clamp;
    t.mipmaps = false;
    t.renderTarget = true;
    t.version = nextTextureVersion_++;
    return textures_.add(std::move(t));
}

bool RenderWorld::updateTexture(TextureHandle h, Image image) {
    Texture* t = textures_.get(h);
    if (!t || image.empty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return false;
    t->image = std::move(image);
    t->version = nextTextureVersion_++;
    return true;
}

void RenderWorld::destroyTexture(TextureHandle h) { textures_.remove(h); }

MaterialHandle RenderWorld::createMaterial(Material m) { return materials_.add(std::move(m)); }

void RenderWorld::touchStatic(const MeshInstance* inst) {
    if (inst && inst->isStatic) staticDirty_ = true;
}

InstanceHandle RenderWorld::createInstance(const MeshInstance& inst) {
    MeshInstance copy = inst;
    if (copy.layer < 0 || copy.layer >= kLayerCount) {
        Log::error("mesh instance: layer " + std::to_string(copy.layer) + " outside 0..31; layer 0 used");
        copy.layer = 0;
    }
    touchStatic(&copy);
    return instances_.add(copy);
}

void RenderWorld::destroyInstance(InstanceHandle h) {
    // Must come before the removal, since afterwards there is no instance left to say whether it
    // was static.
    touchStatic(instances_.get(h));
    instances_.remove(h);
}

void RenderWorld::setTransform(InstanceHandle h, const glm::mat4& world) {
    if (MeshInstance* i = instances_.get(h)) {
        // Without this test, setting an equal matrix on a static instance would cause a rebuild of
        // all batches.
        if (i->world == world) return;
        i->world = world;
        touchStatic(i);
    }
}

void RenderWorld::setVisible(InstanceHandle h, bool visible) {
    if (MeshInstance* i = instances_.get(h); i && i->visible != visible) {
        i->visible = visible;
        touchStatic(i);
    }
}

void RenderWorld::setMaterial(InstanceHandle h, MaterialHandle material) {
    if (MeshInstance* i = instances_.get(h); i && !(i->material == material)) {
        i->material = material;
        touchStatic(i);
    }
}

void RenderWorld::setMesh(InstanceHandle h, MeshHandle mesh) {
    if (MeshInstance* i = instances_.get(h); i && !(i->mesh == mesh)) {
        i->mesh = mesh;
        touchStatic(i);
    }
}

void RenderWorld::setLayer(InstanceHandle h, int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::error("mesh instance: layer " + std::to_string(layer) + " outside 0..31; unchanged");
        return;
    }
    if (MeshInstance* i = instances_.get(h)) {
        i->layer = layer;
        touchStatic(i);
    }
}

std::vector<CameraHandle> RenderWorld::camerasInDrawOrder() const {
    std::vector<std::pair<int, CameraHandle>> list;
    cameras_.forEach([&](CameraHandle h, const Camera& c) {
        if (c.enabled) list.push_back({c.depth, h});
    });
    // Lower depths come first and equal ones keep their stored order: depths 1, -1, 1 give the
    // second, first and third camera.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CameraHandle> out;
    for (auto& [d, h] : list) out.push_back(h);
    return out;
}

EmitterHandle RenderWorld::createEmitter(const ParticleSettings& settings, std::uint32_t seed) {
    ParticleEmitter e(seed);
    e.settings = settings;
    return emitters_.add(std::move(e));
}

void RenderWorld::setQualityLevel(int level, bool applyExpensiveChanges) {
    if (level < kMinQualityLevel || level > kMaxQualityLevel) {
        Log::warning("quality level " + std::to_string(level) + " outside 0..5; clamped");
        level = std::clamp(level, kMinQualityLevel, kMaxQualityLevel);
    }
    const QualitySettings next = qualitySettingsFor(level);
    // Without the expensive changes only two values move: from a fully applied level 5 to 0,
    // distance drops to 0.4 and particles to 0.25, while 8 lamps and the 2048 shadow map stay.
    // qualityLevel_ still becomes 0.
    if (applyExpensiveChanges) {
        quality_ = next;
    } else {
        quality_.drawDistanceScale = next.drawDistanceScale;
        quality_.particleFraction = next.particleFraction;
    }
    qualityLevel_ = level;
}

void RenderWorld::simulate(float dt) {
    const float fraction = quality_.particleFraction;
    emitters_.forEach([&](EmitterHandle, ParticleEmitter& e) { e.simulate(dt, fraction); });
}

void RenderWorld::setStaticCellSize(float metres) {
    staticCellSize_ = std::max(metres, 1.0f);
    staticDirty_ = true;
}

const std::vector<StaticBatch>& RenderWorld::staticBatches() const {
    // The returned reference stays, but its contents and every index into it are replaced by the
    // next rebuild.
    if (staticDirty_) rebuildStaticBatches();
    return staticBatches_;
}

namespace {

// A mesh wider than a cell is cut along the cell grid, each triangle going to the cell of its
// centre, so that the cells out of sight (or out of the sun's shadow box) are not drawn.
std::vector<std::pair<glm::ivec2, MeshData>> cutIntoCells(const MeshData& world, float cell) {
    // slot maps a cell to its place in parts. remap holds a vertex's new index, good only for the
    // part named in remapOwner; SIZE_MAX marks a vertex not copied yet.
    std::map<std::pair<int, int>, std::size_t> slot;
    std::vector<std::pair<glm::ivec2, MeshData>> parts;
    std::vector<std::uint32_t> remap;
    std::vector<std::size_t> remapOwner;
    remap.assign(world.positions.size(), 0);
    remapOwner.assign(world.positions.size(), SIZE_MAX);
    for (std::size_t t = 0; t + 2 < world.indices.size(); t += 3) {
        const glm::vec3 c = (world.positions[world.indices[t]] + world.positions[world.indices[t + 1]] +
                             world.positions[world.indices[t + 2]]) / 3.0f;
        // floor, not a cast, keeps cells even across zero: with a cell of 50, x = -10 gives -1 and
        // x = 10 gives 0, where a cast would put both in 0.
        const std::pair<int, int> key{int(std::floor(c.x / cell)), int(std::floor(c.z / cell))};
        auto [it, added] = slot.try_emplace(key, parts.size());
        if (added) parts.push_back({glm::ivec2(key.first, key.second), {}});
        const std::size_t owner = it->second;
        MeshData& part = parts[owner].second;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = world.indices[t + std::size_t(k)];
            // A vertex is copied whenever the part changes, so triangles using it in parts 0, 1
            // and 0 again copy it three times; the repeat costs memory, not correctness, since
            // each index is taken right after.
            if (remapOwner[v] != owner) {
                remapOwner[v] = owner;
                remap[v] = std::uint32_t(part.positions.size());
                part.positions.push_back(world.positions[v]);
                part.normals.push_back(world.normals[v]);
                part.uvs.push_back(world.uvs[v]);
                part.colours.push_back(world.colours[v]);
            }
            part.indices.push_back(remap[v]);
        }
    }
    return parts;
}

}  // namespace

void RenderWorld::rebuildStaticBatches() const {
    using Key = std::tuple<std::uint32_t, std::uint32_t, int, int, int>;  // material, layer, cell x, cell z
    std::map<Key, std::size_t> slot;
    std::vector<StaticBatch> batches;
    // The reference is good only until the next call, which may grow batches and move them, so it
    // is used up at once.
    const auto batchFor = [&](const MeshInstance& inst, int cx, int cz) -> MeshData& {
        const Key key{inst.material.index, inst.material.generation, inst.layer, cx, cz};
        auto [it, added] = slot.try_emplace(key, batches.size());
        if (added) {
            batches.push_back({});
            batches.back().material = inst.material;
            batches.back().layer = inst.layer;
        }
        return batches[it->second].mesh;
    };
    instances_.forEach([&](InstanceHandle, const MeshInstance& inst) {
        if (!inst.isStatic || !inst.visible || isZeroScale(inst.world)) return;
        const MeshEntry* m = meshes_.get(inst.mesh);
        if (!m || m->data.empty()) return;
        const glm::vec3 c = glm::vec3(inst.world * glm::vec4(m->bounds.centre, 1.0f));
        const glm::mat3 axes(inst.world);
        const float scale = std::max({glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])});
        // Radius, not width, is compared: 20 at scale 3 is 60, which exceeds a cell of 50. The
        // mesh is placed in the world before cutting because the grid is a world grid, and its
        // parts are then appended without a transform.
        if (m->bounds.radius * scale > staticCellSize_) {
            MeshData placed;
            appendMesh(placed, m->data, inst.world);
            for (auto& [cell, part] : cutIntoCells(placed, staticCellSize_))
                appendMesh(batchFor(inst, cell.x, cell.y), part);
            return;
        }
        // A smaller mesh goes whole to the cell of its centre and may stick out; bounds are taken
        // from the merged vertices below, so culling still covers it.
        appendMesh(batchFor(inst, int(std::floor(c.x / staticCellSize_)), int(std::floor(c.z / staticCellSize_))),
                   m->data, inst.world);
    });
    for (auto& b : batches) b.bounds = computeBounds(b.mesh);
    staticBatches_ = std::move(batches);
    staticDirty_ = false;
    ++staticVersion_;
}

}  // namespace engine
