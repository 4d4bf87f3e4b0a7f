/*
 * Keeps a physics joint in step with the two bodies it links. refresh() compares the bodies and
 * their build counts with those recorded at the last build, then leaves the joint, re-hitches it
 * or builds it anew. Enabling registers the component with the physics system; disabling destroys
 * the joint first. The joint handle is checked with exists() before each use.
 */
#include "platform/physics/BallJoint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void BallJoint::setConnectedBody(Rigidbody* body) {
    connected_ = body;
    refresh();
}

// Moves a live joint at once; without one, the stored anchor is used at the next build.
void BallJoint::setAnchor(const vec3& a) {
    anchor = a;
    PhysicsSystem* s = PhysicsSystem::current();
    if (s && s->world().exists(joint_)) s->world().setJointAnchor(joint_, a);
}

float BallJoint::separation() const {
    PhysicsSystem* s = PhysicsSystem::current();
    return s && s->world().exists(joint_) ? s->world().jointSeparation(joint_) : 0.0f;
}

bool BallJoint::isActive() const {
    PhysicsSystem* s = PhysicsSystem::current();
    return s && s->world().exists(joint_);
}

// Clears the records even when no physics system is left, so a later refresh() cannot take the old
// joint for a current one.
void BallJoint::destroyJoint() {
    PhysicsSystem* s = PhysicsSystem::current();
    if (s && s->world().exists(joint_)) s->world().destroyJoint(joint_);
    joint_ = {};
    jointBody_ = nullptr;
    jointConnected_ = nullptr;
}

// Rebuilds the joint whenever either body was rebuilt or the connected body changed.
void BallJoint::refresh() {
    PhysicsSystem* s = PhysicsSystem::current();
    if (!s || !isActiveAndEnabled()) return;
    Rigidbody* own = gameObject().getComponent<Rigidbody>();
    Rigidbody* other = connected_.get();
    // jointBody_ and jointConnected_ are only compared, not dereferenced, so they may outlast the
    // bodies they named. An equal pointer is not enough: a rebuilt body has a new build count.
    const bool same = own == jointBody_ && other == jointConnected_ && own && own->buildCount() == bodyBuild_ &&
                      (!other || other->buildCount() == connectedBuild_) && s->world().exists(joint_);
    if (same) return;
    if (own == jointBody_ && own && own->buildCount() == bodyBuild_ && s->world().exists(joint_) && other &&
        other->buildCount() >= 0) {
        // Only the connected body changed: re-hitch, keeping the anchor.
        s->world().setJointConnectedBody(joint_, other->handle());
        jointConnected_ = other;
        connectedBuild_ = other->buildCount();
        return;
    }
    destroyJoint();
    if (!own || (!other && !pinToWorldWhenUnconnected)) return;
    BallJointDesc desc;
    desc.body = own->handle();
    desc.anchor = anchor;
    desc.connectedBody = other ? other->handle() : BodyHandle{};
    desc.limits = limits;
    joint_ = s->world().createBallJoint(desc);
    jointBody_ = own;
    jointConnected_ = other;
    bodyBuild_ = own->buildCount();
    connectedBuild_ = other ? other->buildCount() : -1;
}

void BallJoint::onEnable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->add(this);
}

void BallJoint::onDisable() {
    destroyJoint();
    if (PhysicsSystem* s = PhysicsSystem::current()) s->remove(this);
}

}  // namespace engine
