#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// How far a wheel's ray may go from where it gathered its static neighbours, in metres.
constexpr float kRayRoom = 4.0f;
// The ray keeps this far inside its room, so no rounding at the edge can miss a neighbour.
constexpr float kRayRoomEdge = 0.5f;

bool isBody(const btCollisionObject* o) { return static_cast<ObjectKind>(o->getUserIndex2()) == ObjectKind::Body; }

// Whether a wheel looks at an object: the filter of the full test.
bool wheelSees(const PhysicsWorld::Impl& w, const btCollisionObject* o, const btCollisionObject* self,
               std::uint32_t mask) {
    if (o == self || !isBody(o)) return false;
    const BodyRecord* b = w.bodies.atIndex(static_cast<std::uint32_t>(o->getUserIndex()));
    return b && ((mask >> b->layer) & 1u);
}

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* self;
    std::uint32_t mask;
    WheelRay(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, const btCollisionObject* s,
             std::uint32_t m)
        : ClosestRayResultCallback(from, to), w(world), self(s), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wheelSees(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask);
    }
};

// Static bodies whose broadphase box meets a box.
struct StaticBodiesIn : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& w;
    std::vector<const btCollisionObject*>& out;
    StaticBodiesIn(const PhysicsWorld::Impl& world, std::vector<const btCollisionObject*>& found)
        : w(world), out(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isBody(o)) return true;
        const BodyRecord* b = w.bodies.atIndex(static_cast<std::uint32_t>(o->getUserIndex()));
        if (b && b->isStatic) out.push_back(o);
        return true;
    }
};

// The ray as the broadphase's tree walk sees it, with the same box test for each leaf.
struct LeafRay {
    btVector3 from;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
    LeafRay(const btVector3& f, const btVector3& to) : from(f) {
        btVector3 dir = to - f;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            signs[i] = inverse[i] < 0.0;
        }
        lambdaMax = dir.dot(to - f);
    }
    bool meets(const btCollisionObject* o) const {
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return false;
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar tmin = 1.0f, lambdaMin = 0.0f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, lambdaMin, lambdaMax);
    }
};

}  // namespace

WheelHit PhysicsWorld::Impl::castWheelRayFully(const btVector3& from, const btVector3& to,
                                               const btCollisionObject* self, std::uint32_t mask) const {
    WheelRay ray(*this, from, to, self, mask);
    world->rayTest(from, to, ray);
    WheelHit hit;
    if (!ray.hasHit()) return hit;
    hit.object = ray.m_collisionObject;
    hit.fraction = ray.m_closestHitFraction;
    hit.point = ray.m_hitPointWorld;
    hit.normal = ray.m_hitNormalWorld;
    return hit;
}

// Bullet's ray test walks the whole broadphase for every wheel of every step. The same answer
// comes from testing only what can be near: the static bodies gathered around the ray and every
// body that moves, each leaf by the walk's own box test. The closest hit is the same object at
// the same fraction; only an exact tie between two objects depends on the walk's order, and is
// left to the full test.
WheelHit PhysicsWorld::Impl::castWheelRay(WheelRecord& wheel, const btVector3& from, const btVector3& to,
                                          const btCollisionObject* self) {
    const std::uint32_t mask = wheel.desc.layerMask;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btDbvtVolume ray = btDbvtVolume::FromMM(lo, hi);
    btDbvtVolume near = ray;
    near.Expand(btVector3(kRayRoomEdge, kRayRoomEdge, kRayRoomEdge));
    if (wheel.rayGatheredAt != staticVersion || !wheel.rayRoom.Contain(near)) {
        wheel.rayRoom = ray;
        wheel.rayRoom.Expand(btVector3(kRayRoom, kRayRoom, kRayRoom));
        wheel.nearStatics.clear();
        StaticBodiesIn in(*this, wheel.nearStatics);
        broadphase->aabbTest(wheel.rayRoom.Mins(), wheel.rayRoom.Maxs(), in);
        wheel.rayGatheredAt = staticVersion;
    }
    if (wheelMovablesAt != staticVersion) {
        wheelMovables.clear();
        for (std::uint32_t i = 0; i < bodies.capacity(); ++i)
            if (const BodyRecord* b = bodies.atIndex(i); b && !b->isStatic) wheelMovables.push_back({{}, b->rb.get()});
        wheelMovablesAt = staticVersion;
        wheelBoxesStep = ~0ull;
    }
    // Nothing moves between the rays of one step.
    if (wheelBoxesStep != steps) {
        for (MovableBox& m : wheelMovables) {
            const auto* proxy = static_cast<const btDbvtProxy*>(m.object->getBroadphaseHandle());
            m.box = proxy && proxy->leaf ? proxy->leaf->volume : btDbvtVolume::FromCR(btVector3(0, 0, 0), -1);
        }
        wheelBoxesStep = steps;
    }

    const LeafRay leafRay(from, to);
    const btTransform fromTrans(btMatrix3x3::getIdentity(), from);
    const btTransform toTrans(btMatrix3x3::getIdentity(), to);
    WheelHit best;
    bool tie = false;
    auto test = [&](const btCollisionObject* o) {
        if (!wheelSees(*this, o, self, mask) || !leafRay.meets(o)) return;
        btCollisionWorld::ClosestRayResultCallback one(from, to);
        btCollisionWorld::rayTestSingle(fromTrans, toTrans, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                        o->getWorldTransform(), one);
        if (!one.hasHit()) return;
        if (best.object && one.m_closestHitFraction == best.fraction) tie = true;
        if (best.object && !(one.m_closestHitFraction < best.fraction)) return;
        if (best.object) tie = false;
        best.object = one.m_collisionObject;
        best.fraction = one.m_closestHitFraction;
        best.point = one.m_hitPointWorld;
        best.normal = one.m_hitNormalWorld;
    };
    for (const btCollisionObject* o : wheel.nearStatics) test(o);
    // A box away from the ray's own box cannot meet the ray; the margin dwarfs any rounding.
    for (const MovableBox& m : wheelMovables)
        if (Intersect(m.box, near)) test(m.object);
    if (tie) return castWheelRayFully(from, to, self, mask);
    return best;
}

}  // namespace engine
