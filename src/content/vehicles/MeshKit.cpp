/*
 * Assembles vehicle meshes from simple coloured parts and shares the results between objects. The
 * MeshKit methods append to one growing MeshData and return the kit, so calls chain, and mirrorX
 * can then copy the latest parts to the other side. Separately, cachedMesh and finish keep handles
 * to meshes and materials for the current render world, and addMesh puts both on an object. The
 * cache is a single static that is dropped when the render world changes.
 */
#include "content/vehicles/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace content::vehicles {

namespace {

// Adds a triangle with three vertices of its own, so the face keeps one normal and shades flat.
// Callers may give the corners in either order, as `outward` decides which side is the front.
void addFlatTriangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 colour) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // The cross product's length is twice the area, so triangles with almost none are dropped
    // before normalising would divide by nearly zero.
    if (glm::length(n) < 1e-9f) return;
    n = glm::normalize(n);
    // Swapping two corners reverses the winding, and the normal is negated to match. For (0,0,0),
    // (1,0,0), (0,1,0) the normal is +z; with an outward of -z the last two corners change places.
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (glm::vec3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.emplace_back(0.0f);
        m.colours.push_back(colour);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

// The absolute size lets span pass a plain difference of corners, which may be negative.
MeshKit& MeshKit::box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
    appendMesh(data_, meshes::box(glm::abs(size), colour), glm::translate(glm::mat4(1.0f), centre));
    return *this;
}

// Takes any two opposite corners: (1,0,0) and (-1,2,4) give centre (0,1,2) and size (2,2,4).
MeshKit& MeshKit::span(glm::vec3 a, glm::vec3 b, glm::vec4 colour) { return box((a + b) * 0.5f, b - a, colour); }

// The mesh is built along y and turned for axis 0 (x) or 2 (z); any other value leaves it along y.
MeshKit& MeshKit::cylinder(glm::vec3 centre, int axis, float radius, float length, glm::vec4 colour, int segments) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), centre);
    if (axis == 0) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 0, 1));
    if (axis == 2) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(1, 0, 0));
    appendMesh(data_, meshes::cylinder(radius, length, segments, true, colour), m);
    return *this;
}

// Extrudes an outline of (z, y) points from x0 to x1. The outline should be convex, since outward
// directions are judged from the mean of its points and the sides are filled as a fan. Fewer than
// three points add nothing.
MeshKit& MeshKit::sideProfile(const std::vector<glm::vec2>& zy, float x0, float x1, glm::vec4 colour) {
    if (zy.size() < 3) return *this;
    glm::vec2 c(0.0f);
    for (auto p : zy) c += p;
    c /= static_cast<float>(zy.size());
    const float xm = (x0 + x1) * 0.5f;
    const glm::vec3 centre(xm, c.y, c.x);
    auto at = [](glm::vec2 p, float x) { return glm::vec3(x, p.y, p.x); };
    // Each edge, including the one from the last point back to the first, becomes a wall of two
    // triangles.
    for (std::size_t i = 0; i < zy.size(); ++i) {
        const glm::vec2 p = zy[i], q = zy[(i + 1) % zy.size()];
        const glm::vec3 mid = at((p + q) * 0.5f, xm);
        const glm::vec3 out = mid - centre;
        addFlatTriangle(data_, at(p, x0), at(q, x0), at(q, x1), out, colour);
        addFlatTriangle(data_, at(p, x0), at(q, x1), at(p, x1), out, colour);
    }
    // A fan from the first point closes each side: five points make three triangles per side. The
    // x0 side faces -x and the x1 side +x, so x0 must be the smaller.
    for (std::size_t i = 1; i + 1 < zy.size(); ++i) {
        addFlatTriangle(data_, at(zy[0], x0), at(zy[i], x0), at(zy[i + 1], x0), {-1, 0, 0}, colour);
        addFlatTriangle(data_, at(zy[0], x1), at(zy[i], x1), at(zy[i + 1], x1), {1, 0, 0}, colour);
    }
    return *this;
}

// `u` and `v` are half extents, and only the side towards cross(u, v) is a front. With u = (1,0,0)
// and v = (0,0,0.5) the panel is 2 by 1 and faces down; swapping them turns it up.
MeshKit& MeshKit::panel(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec4 colour) {
    const glm::vec3 n = glm::cross(u, v);
    addFlatTriangle(data_, centre - u - v, centre + u - v, centre + u + v, n, colour);
    addFlatTriangle(data_, centre - u - v, centre + u + v, centre - u + v, n, colour);
    return *this;
}

// Mirrors the vertices from index `from` onwards, so the caller notes the vertex count before
// adding the parts to be copied.
MeshKit& MeshKit::mirrorX(std::size_t from) {
    const std::size_t end = data_.positions.size();
    const auto offset = static_cast<std::uint32_t>(end - from);
    // Collected apart, so the loop does not read the triangles it makes.
    std::vector<std::uint32_t> tris;
    for (std::size_t i = 0; i + 2 < data_.indices.size(); i += 3) {
        // The first corner decides for the whole triangle, so no triangle may join vertices from
        // both sides of `from`.
        if (data_.indices[i] < from) continue;
        // Reflection reverses the winding, hence the swapped corners: with an offset of 24,
        // triangle 24, 25, 26 becomes 48, 50, 49.
        tris.insert(tris.end(), {data_.indices[i] + offset, data_.indices[i + 2] + offset, data_.indices[i + 1] + offset});
    }
    for (std::size_t i = from; i < end; ++i) {
        glm::vec3 p = data_.positions[i], n = data_.normals[i];
        p.x = -p.x;
        n.x = -n.x;
        data_.positions.push_back(p);
        data_.normals.push_back(n);
        data_.uvs.push_back(data_.uvs[i]);
        data_.colours.push_back(data_.colours[i]);
    }
    data_.indices.insert(data_.indices.end(), tris.begin(), tris.end());
    return *this;
}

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

// Returns the cache for this world, emptying it first if the world has changed. The address alone
// is not enough, as a new world may occupy the old one's place, so the marker mesh must also be
// found with its value intact. Only one world is remembered: alternating between two would rebuild
// everything at each switch.
Cache& cacheFor(RenderWorld& rw) {
    static Cache cache;
    const MeshEntry* e = cache.world == &rw ? rw.mesh(cache.marker) : nullptr;
    if (!e || e->data.positions.empty() || e->data.positions[0].x != kMarker) {
        cache = Cache{};
        cache.world = &rw;
        MeshData m;
        m.positions = {{kMarker, 0, 0}, {kMarker, 0, 1}, {kMarker, 1, 0}};
        m.indices = {0, 1, 2};
        cache.marker = rw.createMesh(std::move(m), "vehicle-cache-marker");
    }
    return cache;
}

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
    // Reached only by a value that matches none of the cases.
    return lit(0.3f);
}

}  // namespace

// The name is the whole key, so different shapes need different names; `build` runs only when no
// live mesh is stored under it. A handle that no longer resolves is replaced.
MeshHandle cachedMesh(RenderWorld& rw, const std::string& name, const std::function<MeshData()>& build) {
    Cache& c = cacheFor(rw);
    auto it = c.meshes.find(name);
    if (it != c.meshes.end() && rw.mesh(it->second)) return it->second;
    const MeshHandle h = rw.createMesh(build(), name);
    c.meshes[name] = h;
    return h;
}

// Objects with the same finish share one material, so changing it through this handle affects them
// all.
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
    // Without a render system the renderer is still added, but it gets no mesh or material and
    // `build` is not called.
    if (RenderSystem* rs = RenderSystem::current()) {
        r->mesh = cachedMesh(rs->world(), meshName, build);
        r->sharedMaterial = finish(rs->world(), f);
    }
}

}  // namespace content::vehicles
