/*
 * Casts a ray through the Bullet world and returns the nearest hit that passes the filter, or
 * nothing. A collision object carries its record's slot index and its kind in Bullet's two user
 * index fields; the callback uses them to filter candidates, and raycast uses them again to turn
 * the winner into a handle, tag and user id.
 */
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

struct FilteredClosestRay : btCollisionWorld::ClosestRayResultCallback {
    const PhysicsWorld::Impl& w;
    std::uint32_t layerMask;
    bool hitTriggers;
    const btCollisionObject* ignore;

    FilteredClosestRay(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, std::uint32_t mask,
                       bool triggers, const btCollisionObject* ignored)
        : ClosestRayResultCallback(from, to), w(world), layerMask(mask), hitTriggers(triggers), ignore(ignored) {}

    // Replaces Bullet's own group and mask test, which is not consulted. An object on layer 3
    // passes mask 8, since 8 >> 3 leaves bit 0 set; layers must stay below 32 for the shift to be
    // defined.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return false;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (static_cast<ObjectKind>(o->getUserIndex2()) == ObjectKind::Trigger) {
            const TriggerRecord* t = w.triggers.atIndex(index);
            return hitTriggers && t && t->enabled && ((layerMask >> t->layer) & 1u);
        }
        const BodyRecord* b = w.bodies.atIndex(index);
        return b && ((layerMask >> b->layer) & 1u);
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers, BodyHandle ignore) const {
    const Impl& w = *impl_;
    const float len = glm::length(direction);
    // Negated comparisons reject NaN as well, and the length check keeps the division below away
    // from zero.
    if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / len;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    const BodyRecord* ignored = w.bodies.get(ignore);
    FilteredClosestRay cb(w, from, to, layerMask, hitTriggers, ignored ? ignored->rb.get() : nullptr);
    w.world->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    const auto index = static_cast<std::uint32_t>(cb.m_collisionObject->getUserIndex());
    if (static_cast<ObjectKind>(cb.m_collisionObject->getUserIndex2()) == ObjectKind::Trigger) {
        const TriggerRecord& t = *w.triggers.atIndex(index);
        hit.trigger = w.triggers.handleAt(index);
        hit.tag = t.tag;
        hit.userId = t.userId;
    } else {
        const BodyRecord& b = *w.bodies.atIndex(index);
        hit.body = w.bodies.handleAt(index);
        hit.tag = b.tag;
        hit.userId = b.userId;
    }
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    // The fraction runs along a segment maxDistance long, so 0.25 of 40 gives 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

}  // namespace engine
