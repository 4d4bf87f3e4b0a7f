/*
 * Hands out shared meshes and materials for one render world, building each on first request and
 * reusing its handle afterwards. addMesh puts a renderer on an object and fetches both handles
 * through cachedMesh and finish. Those two go through cacheFor, which starts an empty cache when
 * the render world has changed, and then check that a stored handle still resolves. The cache is a
 * plain static without a lock, so calls must not overlap on different threads.
 */
#include "content/mesh/MeshKit.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace content::mesh {

namespace {

// A render world is recognised by a marker mesh holding a value no real mesh has: handles of a
// world that has gone may name something else in the next one.
constexpr float kMarker = 98765.4321f;

struct Cache {
    RenderWorld* world = nullptr;
    MeshHandle marker;
    std::map<std::string, MeshHandle> meshes;
    std::map<Finish, MaterialHandle> materials;
};

// The address alone cannot identify a world, since a new one may be allocated where the old one
// stood. That is why the marker's first x is compared as well; the same constant was written, so
// the exact float comparison holds.
Cache& cacheFor(RenderWorld& rw) {
    static Cache cache;
    const MeshEntry* e = cache.world == &rw ? rw.mesh(cache.marker) : nullptr;
    if (!e || e->data.positions.empty() || e->data.positions[0].x != kMarker) {
        // Old handles are dropped, not destroyed, because their world may be gone.
        cache = Cache{};
        cache.world = &rw;
        MeshData m;
        m.positions = {{kMarker, 0, 0}, {kMarker, 0, 1}, {kMarker, 1, 0}};
        m.indices = {0, 1, 2};
        cache.marker = rw.createMesh(std::move(m), "vehicle-cache-marker");
    }
    return cache;
}

// Lit finishes differ only in gloss, from 0.05 for Rubber to 0.92 for Chrome, and set no colour
// here.
Material makeFinish(Finish f) {
    auto lit = [](float gloss) {
        Material m(ShaderKind::Lit);
        m.setFloat("_Glossiness", gloss);
        return m;
    };
    auto lamp = [](glm::vec3 c, float strength) {
        Material m(ShaderKind::Emissive);
        m.setColor("_Color", glm::vec4(c, 1.0f));
        m.setColor("_EmissionColor", glm::vec4(c, 1.0f));
        m.setFloat("_Emission", strength);
        return m;
    };
    switch (f) {
        case Finish::Paint: return lit(0.62f);
        case Finish::Matte: return lit(0.15f);
        case Finish::Chrome: return lit(0.92f);
        case Finish::Glass: return lit(0.88f);
        case Finish::Rubber: return lit(0.05f);
        case Finish::Interior: return lit(0.1f);
        case Finish::HeadLamp: return lamp({1.0f, 0.97f, 0.85f}, 1.6f);
        case Finish::RearLamp: return lamp({0.95f, 0.95f, 0.95f}, 1.2f);
        case Finish::BrakeLamp: return lamp({1.0f, 0.08f, 0.05f}, 1.5f);
        case Finish::Indicator: return lamp({1.0f, 0.55f, 0.05f}, 1.5f);
        case Finish::Beacon: return lamp({1.0f, 0.2f, 0.1f}, 1.6f);
        case Finish::Marker: return lamp({1.0f, 0.62f, 0.12f}, 1.0f);
        case Finish::Shade: {
            Material m(ShaderKind::Lit);
            m.blend = BlendMode::Alpha;
            m.setColor("_Color", {0.0f, 0.0f, 0.0f, 0.5f});
            m.setFloat("_ShadowTransparency", 0.5f);
            return m;
        }
    }
    return lit(0.3f);
}

}  // namespace

MeshHandle cachedMesh(RenderWorld& rw, const std::string& name, const std::function<MeshData()>& build) {
    Cache& c = cacheFor(rw);
    auto it = c.meshes.find(name);
    // The name is the whole key: on a hit build is not run, so two different shapes need two
    // different names.
    if (it != c.meshes.end() && rw.mesh(it->second)) return it->second;
    const MeshHandle h = rw.createMesh(build(), name);
    c.meshes[name] = h;
    return h;
}

MaterialHandle finish(RenderWorld& rw, Finish f) {
    Cache& c = cacheFor(rw);
    auto it = c.materials.find(f);
    if (it != c.materials.end() && rw.material(it->second)) return it->second;
    const MaterialHandle h = rw.createMaterial(makeFinish(f));
    c.materials[f] = h;
    return h;
}

void addMesh(GameObject& object, const std::string& meshName, Finish f, const std::function<MeshData()>& build) {
    auto* r = object.addComponent<MeshRenderer>();
    // Without a current render system the renderer is still added, with its handles unset.
    if (RenderSystem* rs = RenderSystem::current()) {
        r->mesh = cachedMesh(rs->world(), meshName, build);
        r->sharedMaterial = finish(rs->world(), f);
    }
}

}  // namespace content::mesh
