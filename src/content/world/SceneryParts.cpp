/*
 * Turns generated scenery geometry into game objects, building it once per name and stamping it
 * under any root that asks for it. Preparing and stamping share one path, which builds an entry on
 * first use, uploads its meshes once a palette and a render system exist, and uploads them again
 * when the palette generation changes. Stamps of a name share mesh handles and collider shapes,
 * while the objects, renderers and trigger boxes are made afresh for each root.
 */
#include "content/world/SceneryParts.h"

#include <algorithm>

#include "content/mesh/MeshKit.h"
#include "content/world/WorldPalette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "shared/Layers.h"
#include "weather/ControlShadersDryWet.h"

using namespace engine;

namespace content::world {

namespace {

MaterialHandle materialOf(const WorldPalette& p, PartMaterial m) {
    switch (m) {
        case PartMaterial::Road: return p.road;
        case PartMaterial::Ground: return p.ground;
        case PartMaterial::Facade: return p.facade;
        case PartMaterial::Lamps: return p.lamps;
        case PartMaterial::Water: return p.water;
        default: return p.props;
    }
}

// The walls of a whole city as one static triangle mesh: a single collider to keep in step
// with the world rather than one per house.
std::shared_ptr<const MeshShape> solidShapeOf(const std::vector<SolidBox>& solids) {
    if (solids.empty()) return nullptr;
    auto shape = std::make_shared<MeshShape>();
    shape->vertices.reserve(solids.size() * 8);
    shape->indices.reserve(solids.size() * 36);
    // Corners by bits (x, y, z); the faces wound outward.
    static constexpr std::uint32_t kFaces[36] = {0, 6, 2, 0, 4, 6, 1, 7, 5, 1, 3, 7, 0, 3, 1, 0, 2, 3,
                                                 4, 7, 6, 4, 5, 7, 0, 5, 4, 0, 1, 5, 2, 7, 3, 2, 6, 7};
    for (const SolidBox& b : solids) {
        const quat turn = math::fromEuler({0.0f, b.yaw, 0.0f});
        // Taken before this box's corners go in, so its face indices start at its own first
        // vertex: 0 for the first box, 8 for the second.
        const auto base = static_cast<std::uint32_t>(shape->vertices.size());
        for (int k = 0; k < 8; ++k) {
            // Bit 0 of k picks the x side, bit 1 y and bit 2 z. With size (10, 6, 8), k = 5 gives
            // (5, -3, 4), which is then turned by the yaw and moved to the centre.
            const vec3 corner((k & 1 ? 0.5f : -0.5f) * b.size.x, (k & 2 ? 0.5f : -0.5f) * b.size.y,
                              (k & 4 ? 0.5f : -0.5f) * b.size.z);
            shape->vertices.push_back(b.centre + turn * corner);
        }
        for (std::uint32_t i : kFaces) shape->indices.push_back(base + i);
    }
    return shape;
}

// Trees go onto the ground drawn under them: the ground mesh is what the player sees, and on a
// slope it lies off the height a tree was planted at.
void plantTrees(SceneryGeometry& g) {
    const auto ground = std::find_if(g.parts.begin(), g.parts.end(), [](const PartMesh& p) { return p.material == PartMaterial::Ground; });
    // Without a ground part the trees keep the heights they were built at.
    if (ground == g.parts.end()) return;
    for (PartMesh& p : g.parts)
        if (p.layer == shared::layers::Trees) content::mesh::plantOn(p.mesh, ground->mesh);
}

}  // namespace

std::shared_ptr<const MeshShape> shapeOf(const MeshData& mesh) {
    auto s = std::make_shared<MeshShape>();
    s->vertices = mesh.positions;
    s->indices = mesh.indices;
    return s;
}

void SceneryCache::prepare(const std::string& name, Builder build) { ready(name, build); }

SceneryCache::Entry& SceneryCache::ready(const std::string& name, Builder build) {
    Entry& e = entries_[name];
    // An entry counts as built once it holds a part, a trigger or solids, and from then on the
    // builder passed in is ignored for that name.
    if (e.parts.empty() && e.triggers.empty() && !e.solids) {
        SceneryGeometry g = build(name);
        // Must run before the loop below, so that collider shapes and kept meshes both get the
        // planted positions.
        plantTrees(g);
        for (PartMesh& p : g.parts) {
            // The collider shape copies the triangles here, before the mesh is moved into pending.
            // Both lists grow together, so index k means the same part in each.
            Uploaded u{p.name, p.layer, p.tag, p.material, {}, p.collider ? shapeOf(p.mesh) : nullptr};
            e.parts.push_back(std::move(u));
            e.pending.push_back(std::move(p.mesh));
        }
        e.triggers = std::move(g.triggers);
        e.solids = solidShapeOf(g.solids);
        e.solidsName = std::move(g.solidsName);
    }
    const WorldPalette* pal = palette();
    RenderSystem* rs = RenderSystem::current();
    // Without a palette or render system the upload is put off to a later call, but colliders and
    // triggers are ready already.
    if (pal && rs && (!e.uploaded || e.generation != paletteGeneration())) {
        for (std::size_t k = 0; k < e.parts.size(); ++k)
            e.parts[k].mesh = rs->world().createMesh(e.pending[k], name + "/" + e.parts[k].name);
        e.uploaded = true;
        e.generation = paletteGeneration();
    }
    return e;
}

void SceneryCache::stamp(GameObject& root, const std::string& name, Builder build) {
    const Entry& e = ready(name, build);
    const WorldPalette* pal = palette();
    World& world = root.world();
    for (const Uploaded& u : e.parts) {
        GameObject* o = world.createObject(u.name, &root.transform());
        o->setLayer(u.layer);
        if (!u.tag.empty()) o->setTag(u.tag);
        // With no palette the object still gets its layer, tag and collider, just no renderer.
        if (pal) {
            auto* r = o->addComponent<MeshRenderer>();
            r->mesh = u.mesh;
            r->sharedMaterial = materialOf(*pal, u.material);
            r->isStatic = true;
            if (u.material == PartMaterial::Road) o->addComponent<ControlShadersDryWet>();
        }
        if (u.shape) o->addComponent<MeshCollider>()->mesh = u.shape;
    }
    std::map<std::string, GameObject*> groups;
    for (const TriggerBox& t : e.triggers) {
        Transform* parent = &root.transform();
        if (!t.parent.empty()) {
            // A reference into the map, so the first box naming a group creates its object and
            // later ones reuse it. The map lives for one stamp, giving each root its own groups.
            GameObject*& g = groups[t.parent];
            if (!g) g = world.createObject(t.parent, &root.transform());
            parent = &g->transform();
        }
        GameObject* o = world.createObject(t.name, parent);
        o->setLayer(t.layer);
        if (!t.tag.empty()) o->setTag(t.tag);
        o->transform().setLocalPosition(t.position);
        o->transform().setLocalRotation(t.rotation);
        auto* box = o->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = t.size;
    }
    if (e.solids) {
        GameObject* walls = world.createObject(e.solidsName, &root.transform());
        walls->setLayer(shared::layers::Scenery);
        walls->addComponent<MeshCollider>()->mesh = e.solids;
    }
}

}  // namespace content::world
