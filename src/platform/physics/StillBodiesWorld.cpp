/*
 * Skips the velocity save and the box update for kinematic bodies that have not moved, by
 * remembering what the last full update gave. Each step saveKinematicState() runs first and marks
 * the bodies found still; updateAabbs() then reuses a stored box only for a body marked by that
 * very save. The two share kept_, the save counter and afterSave_, and any mismatch leads back to
 * the full Bullet work.
 */
#include "platform/physics/StillBodiesWorld.h"

#include <cstring>

#include "platform/physics/BroadphaseStage.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Whole values, padding lanes too: a copy matches its original, and anything else that matches
// has the same bits where they count. Quicker than lane by lane; at worst a still body is taken
// for a moving one.
template <class T> bool sameCopy(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

}  // namespace

StillBodiesWorld::Kept& StillBodiesWorld::keptAt(int index) {
    Kept& k = kept_[static_cast<std::size_t>(index)];
    // Slots go by list position, and Bullet moves the last object into the place of a removed one.
    // A slot that held another object is cleared, which turns both shortcuts off for the newcomer.
    if (k.object != m_collisionObjects[index]) {
        k = Kept{};
        k.object = m_collisionObjects[index];
    }
    return k;
}

// Saved from a transform it has not left, with nothing set since: a save would give the same.
bool StillBodiesWorld::standsStill(const btRigidBody& body, const Kept& k, btScalar timeStep) const {
    // A motion state can change the transform during the save itself, so a body that has one is
    // never taken as still.
    return k.saved && timeStep == k.savedStep && !body.getMotionState() && sameCopy(body.getWorldTransform(), k.savedAt) &&
           sameCopy(body.getInterpolationWorldTransform(), k.savedAt) && sameCopy(body.getLinearVelocity(), k.linear) &&
           sameCopy(body.getAngularVelocity(), k.angular) && sameCopy(body.getInterpolationLinearVelocity(), k.linear) &&
           sameCopy(body.getInterpolationAngularVelocity(), k.angular);
}

void StillBodiesWorld::saveKinematicState(btScalar timeStep) {
    ++saves_;
    if (kept_.size() < static_cast<std::size_t>(m_collisionObjects.size())) kept_.resize(m_collisionObjects.size());
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        Kept& k = keptAt(i);
        if (standsStill(*body, k, timeStep)) {
            k.stillAt = saves_;
            continue;
        }
        const btTransform now = body->getWorldTransform();
        // Decided before the save, because the save copies the world transform over the
        // interpolation one and they would match afterwards.
        const bool still = !body->getMotionState() && sameBits(now, body->getInterpolationWorldTransform());
        body->saveKinematicState(timeStep);
        // Bullet's save does nothing for a zero step, so there would be no result to keep.
        k.saved = still && timeStep != btScalar(0);
        if (!k.saved) continue;
        k.savedAt = now;
        k.savedStep = timeStep;
        k.linear = body->getLinearVelocity();
        k.angular = body->getAngularVelocity();
        // A new number makes any box stored for an earlier place stale. A body that stops gets one
        // full save and one full box update under this number; from the next step on, both are
        // skipped.
        ++k.place;
        k.stillAt = saves_;
    }
    afterSave_ = true;
}

bool StillBodiesWorld::boxStands(const btCollisionObject& o, const Kept& k) const {
    const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
    // A proxy in STAGECOUNT sits in the broadphase's fixed set, and bringing it back takes a real
    // update, not just a change of stage.
    if (!proxy || !proxy->leaf || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    // The shape and the contact threshold both go into the box, and the proxy's bounds show
    // whether something else has set them since.
    if (o.getCollisionShape() != k.boxShape || gContactBreakingThreshold != k.boxThreshold ||
        !sameBits(proxy->m_aabbMin, k.boxMin) || !sameBits(proxy->m_aabbMax, k.boxMax))
        return false;
    // The broadphase grows its tree only for a box its leaf does not hold.
    return proxy->leaf->volume.Contain(btDbvtVolume::FromMM(k.boxMin, k.boxMax));
}

void StillBodiesWorld::updateAabbs() {
    const bool afterSave = afterSave_;
    // One save vouches for one bounds update. A second call without a save sees place 0 for each
    // body and updates it in full.
    afterSave_ = false;
    if (kept_.size() < static_cast<std::size_t>(m_collisionObjects.size())) kept_.resize(m_collisionObjects.size());
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        if (!o->isKinematicObject() || o->getInternalType() != btCollisionObject::CO_RIGID_BODY) {
            updateSingleAabb(o);
            continue;
        }
        Kept& k = keptAt(i);
        const std::uint64_t place = afterSave && k.saved && k.stillAt == saves_ ? k.place : 0;
        if (place != 0 && k.boxPlace == place && boxStands(*o, k)) {
            moveToCurrentStage(*static_cast<btDbvtBroadphase*>(getBroadphase()),
                               *static_cast<btDbvtProxy*>(o->getBroadphaseHandle()));
            continue;
        }
        updateSingleAabb(o);
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // Bullet disables a body whose box is too large instead of setting the box, so nothing is
        // kept then.
        k.boxPlace = proxy && o->getActivationState() != DISABLE_SIMULATION ? place : 0;
        if (k.boxPlace == 0) continue;
        k.boxShape = o->getCollisionShape();
        k.boxThreshold = gContactBreakingThreshold;
        k.boxMin = proxy->m_aabbMin;
        k.boxMax = proxy->m_aabbMax;
    }
}

}  // namespace engine
