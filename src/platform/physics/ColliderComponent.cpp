/*
 * Ties colliders to the physics system and turns their settings into scaled collision shapes.
 * Enabling registers a collider, disabling or destroying it removes it, and markChanged() does
 * both in turn for one already registered. Each shape() applies the object's scale to sizes and
 * centre, so the resulting shape carries no separate scale.
 */
#include "platform/physics/ColliderComponent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    // The walk up is only redone after the hierarchy or its components changed.
    const std::uint64_t version = gameObject().world().structureVersion();
    if (bodyVersion_ == version) return body_.get();
    // The nearest enabled body wins, starting with this object's own. Finding none is cached as
    // well, until the structure version changes.
    body_ = nullptr;
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->enabled() && !rb->isDestroyPending()) {
            body_ = rb;
            break;
        }
    }
    bodyVersion_ = version;
    return body_.get();
}

const std::string& Collider::tag() const { return gameObject().tag(); }
bool Collider::compareTag(std::string_view t) const { return gameObject().compareTag(t); }

void Collider::markChanged() {
    if (!registered_) return;
    if (PhysicsSystem* s = PhysicsSystem::current()) {
        s->remove(this);
        s->add(this);
    }
}

void Collider::onEnable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->add(this);
}

void Collider::onDisable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->remove(this);
}

void Collider::onDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->remove(this);
}

CollisionShape BoxCollider::shape(const vec3& scale) const {
    // A mirrored scale must not give a negative extent: size 2 at scale -3 gives a half extent of
    // 3.
    return CollisionShape::box(glm::abs(size * scale) * 0.5f, center * scale);
}

CollisionShape SphereCollider::shape(const vec3& scale) const {
    const vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis scale sets its radius.
    return CollisionShape::sphere(radius * std::max({s.x, s.y, s.z}), center * scale);
}

CollisionShape CapsuleCollider::shape(const vec3& scale) const {
    const vec3 s = glm::abs(scale);
    const float r = radius * std::max(s.x, s.z);
    // The height includes both caps: height 2 and radius 0.5 leave a straight part of 1. If the
    // caps take up more than the height, it is 0 and the shape is a sphere.
    const float straight = std::max(height * s.y - 2.0f * r, 0.0f);
    return CollisionShape::capsule(r, straight, center * scale);
}

CollisionShape MeshCollider::shape(const vec3& scale) const {
    std::vector<vec3> points;
    if (mesh) {
        points.reserve(mesh->vertices.size());
        for (const vec3& v : mesh->vertices) points.push_back(v * scale);
    }
    // Without a mesh there are no indices to read, so even a non-convex collider becomes a hull,
    // of no points.
    if (convex || !mesh) {
        CollisionShape c = CollisionShape::convexHull(std::move(points));
        c.offset = center * scale;
        return c;
    }
    CollisionShape c = CollisionShape::triangleMesh(std::move(points), mesh->indices);
    c.offset = center * scale;
    return c;
}

}  // namespace engine
