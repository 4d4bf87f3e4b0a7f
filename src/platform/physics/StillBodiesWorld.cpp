#include "platform/physics/StillBodiesWorld.h"

#include <cstring>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

bool sameVector(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

}  // namespace

StillBodiesWorld::Kept& StillBodiesWorld::keptFor(const btCollisionObject& o) {
    const auto at = static_cast<std::size_t>(o.getWorldArrayIndex());
    if (at >= kept_.size()) kept_.resize(at + 1);
    Kept& k = kept_[at];
    if (k.object != &o) k = Kept{.object = &o};
    return k;
}

void StillBodiesWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        Kept& k = keptFor(*body);
        const btTransform& now = body->getWorldTransform();
        // Saved from a transform it has not left, with nothing set since: the save would give the same.
        if (k.saved && !body->getMotionState() && timeStep == k.savedStep && sameBits(now, k.savedAt) &&
            sameBits(body->getInterpolationWorldTransform(), k.savedAt) &&
            sameVector(body->getLinearVelocity(), k.linear) && sameVector(body->getAngularVelocity(), k.angular) &&
            sameVector(body->getInterpolationLinearVelocity(), k.linear) &&
            sameVector(body->getInterpolationAngularVelocity(), k.angular))
            continue;
        const bool still = !body->getMotionState() && sameBits(now, body->getInterpolationWorldTransform());
        body->saveKinematicState(timeStep);
        k.saved = still && timeStep != btScalar(0);
        if (!k.saved) continue;
        k.savedAt = now;
        k.savedStep = timeStep;
        k.linear = body->getLinearVelocity();
        k.angular = body->getAngularVelocity();
    }
}

bool StillBodiesWorld::boxStands(const btCollisionObject& o, const Kept& k) const {
    const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
    if (!k.boxed || !proxy || !proxy->leaf || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    if (o.getCollisionShape() != k.boxShape || gContactBreakingThreshold != k.boxThreshold ||
        !sameBits(o.getWorldTransform(), k.boxAt) || !sameVector(proxy->m_aabbMin, k.boxMin) ||
        !sameVector(proxy->m_aabbMax, k.boxMax))
        return false;
    // The broadphase grows its tree only for a box its leaf does not hold.
    return proxy->leaf->volume.Contain(btDbvtVolume::FromMM(k.boxMin, k.boxMax));
}

// What the broadphase does with a box it already has: the proxy joins the stage of this step
// (at the head of its list) and the update is counted.
void StillBodiesWorld::stageAgain(btBroadphaseProxy& proxy) {
    auto& bp = *static_cast<btDbvtBroadphase*>(getBroadphase());
    auto* p = static_cast<btDbvtProxy*>(&proxy);
    btDbvtProxy*& from = bp.m_stageRoots[p->stage];
    if (p->links[0]) p->links[0]->links[1] = p->links[1];
    else from = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    p->links[0] = nullptr;
    p->links[1] = to;
    if (to) to->links[0] = p;
    to = p;
    p->stage = bp.m_stageCurrent;
    ++bp.m_updates_call;
}

void StillBodiesWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        if (!o->isKinematicObject() || o->getInternalType() != btCollisionObject::CO_RIGID_BODY) {
            updateSingleAabb(o);
            continue;
        }
        Kept& k = keptFor(*o);
        if (boxStands(*o, k)) {
            stageAgain(*o->getBroadphaseHandle());
            continue;
        }
        updateSingleAabb(o);
        const auto* proxy = o->getBroadphaseHandle();
        k.boxed = proxy && o->getActivationState() != DISABLE_SIMULATION;
        if (!k.boxed) continue;
        k.boxAt = o->getWorldTransform();
        k.boxShape = o->getCollisionShape();
        k.boxThreshold = gContactBreakingThreshold;
        k.boxMin = proxy->m_aabbMin;
        k.boxMax = proxy->m_aabbMax;
    }
}

}  // namespace engine
