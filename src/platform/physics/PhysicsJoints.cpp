/*
 * Ties a body to another body, or to a fixed point in the world, through a Bullet six-axis
 * constraint with limited turning. The joint records hold anchors in body space, and rebuildJoint
 * turns them into constraint frames around each centre of mass. Changing the anchor or the
 * connected body rebuilds the constraint, which makes the pose of that moment the new zero for the
 * angle limits.
 */
#include <cassert>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

void applyLimits(btGeneric6DofSpring2Constraint& c, const JointLimits& l) {
    // Equal lower and upper limits lock an axis, so the anchors are held together and only
    // rotation is left.
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    // Rotation order Y, X, Z: yaw may swing past 90 degrees, pitch (the middle axis) may not.
    auto range = [](float deg, float cap) {
        // A lower limit above the upper one is how Bullet marks a free axis. Below the cap the
        // range is symmetric: 30 degrees gives about -0.524 to 0.524 radians.
        return deg >= cap ? btVector3(1.0f, -1.0f, 0.0f) : btVector3(-deg * kDegToRad, deg * kDegToRad, 0.0f);
    };
    const btVector3 yaw = range(l.yawDeg, 180.0f);
    // The cap of 1000 is out of reach after the clamp, so pitch is never free: 120 degrees becomes
    // 85, short of the singularity at 90.
    const btVector3 pitch = range(std::min(l.pitchDeg, 85.0f), 1000.0f);
    const btVector3 roll = range(l.rollDeg, 180.0f);
    c.setAngularLowerLimit(btVector3(pitch.x(), yaw.x(), roll.x()));
    c.setAngularUpperLimit(btVector3(pitch.y(), yaw.y(), roll.y()));
}

}  // namespace

void PhysicsWorld::Impl::rebuildJoint(JointRecord& j) {
    if (j.constraint) {
        // The world holds a raw pointer, so the constraint must leave it before being freed.
        if (j.active) world->removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.active = false;
    }
    BodyRecord* a = bodies.get(j.body);
    if (!a || j.dormant) return;
    const Pose pa = poseOf(*a);
    const glm::vec3 worldAnchor = pa.transformPoint(j.anchor);
    // Anchors are relative to the body's origin, but Bullet's frames are relative to the centre of
    // mass.
    const btTransform frameA(btQuaternion::getIdentity(), toBt(j.anchor - a->com));
    BodyRecord* b = bodies.get(j.connected);
    if (b) {
        const Pose pb = poseOf(*b);
        j.connectedAnchor = pb.inverseTransformPoint(worldAnchor);
        // The joint's zero is the relative turn the two bodies have now.
        const glm::quat rel = glm::normalize(glm::inverse(pb.rotation) * pa.rotation);
        // Turning B's frame by `rel` lines it up with A's frame in the world, so all three angles
        // start at zero.
        const btTransform frameB(toBt(rel), toBt(j.connectedAnchor - b->com));
        j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, *b->rb, frameA, frameB, RO_YXZ);
    } else {
        j.connectedAnchor = worldAnchor;
        j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, frameA, RO_YXZ);
    }
    applyLimits(*j.constraint, j.limits);
    // True turns off collisions between the two linked bodies.
    world->addConstraint(j.constraint.get(), true);
    j.active = true;
    // A sleeping body would not respond to the new constraint.
    a->rb->activate(true);
    if (b) b->rb->activate(true);
}

// Call this while the body still exists, because removing a constraint also updates the rigid
// bodies at its ends.
void PhysicsWorld::Impl::dropJointsOf(BodyHandle h) {
    for (std::uint32_t i = 0; i < joints.capacity(); ++i) {
        JointRecord* j = joints.atIndex(i);
        if (!j) continue;
        if (j->body == h) {
            if (j->constraint && j->active) world->removeConstraint(j->constraint.get());
            joints.remove(joints.handleAt(i));
        } else if (j->connected == h) {
            j->connected = {};
            // An empty `connected` would otherwise mean the world, and the rebuild would pin the
            // body in mid-air. Dormant makes it only tear the constraint down, until
            // setJointConnectedBody revives the joint.
            j->dormant = true;
            rebuildJoint(*j);
        }
    }
}

// A joint stands down while either end rides kinematically on the other: the follow already
// holds them together and a constraint against an immovable end would fight the driver.
void PhysicsWorld::Impl::updateJointActivity() {
    for (std::uint32_t i = 0; i < joints.capacity(); ++i) {
        JointRecord* j = joints.atIndex(i);
        if (!j || !j->constraint) continue;
        const BodyRecord* a = bodies.get(j->body);
        const BodyRecord* b = bodies.get(j->connected);
        const bool riding = (a && a->kinematic) || (b && b->kinematic);
        // Disabling keeps the frames and so the joint's zero, which a rebuild would reset.
        j->constraint->setEnabled(!riding);
    }
}

JointHandle PhysicsWorld::createBallJoint(const BallJointDesc& d) {
    Impl& w = *impl_;
    if (!w.bodies.get(d.body) || w.body(d.body).isStatic) {
        Log::error("physics: a ball joint needs a living, movable body");
        return {};
    }
    JointRecord rec;
    rec.body = d.body;
    rec.connected = d.connectedBody;
    rec.anchor = d.anchor;
    rec.limits = d.limits;
    const JointHandle h = w.joints.add(std::move(rec));
    JointRecord& j = *w.joints.get(h);
    w.rebuildJoint(j);
    // rebuildJoint has just derived the connected anchor from the current poses. Only the origin
    // of B's frame is replaced here, so the angular zero stays; an anchor 0.2 away starts with
    // that gap for the solver to close. A later rebuild derives the anchor afresh.
    if (d.connectedAnchor && j.constraint && w.bodies.get(j.connected)) {
        // An explicit connected anchor: pull the pair together there.
        j.connectedAnchor = *d.connectedAnchor;
        btTransform fb = j.constraint->getFrameOffsetB();
        fb.setOrigin(toBt(j.connectedAnchor - w.body(j.connected).com));
        j.constraint->setFrames(j.constraint->getFrameOffsetA(), fb);
    }
    return h;
}

void PhysicsWorld::destroyJoint(JointHandle h) {
    Impl& w = *impl_;
    JointRecord* j = w.joints.get(h);
    if (!j) return;
    if (j->constraint && j->active) w.world->removeConstraint(j->constraint.get());
    w.joints.remove(h);
}

bool PhysicsWorld::exists(JointHandle h) const { return impl_->joints.get(h) != nullptr; }

void PhysicsWorld::setJointConnectedBody(JointHandle h, BodyHandle connected) {
    Impl& w = *impl_;
    JointRecord* j = w.joints.get(h);
    if (!j) return;
    // An empty handle is allowed and ties the joint to the world; only a stale one is refused.
    if (connected && !w.bodies.get(connected)) {
        Log::error("physics: joint connected to a body that does not exist; left unchanged");
        return;
    }
    j->connected = connected;
    j->dormant = false;
    w.rebuildJoint(*j);
}

BodyHandle PhysicsWorld::jointConnectedBody(JointHandle h) const {
    const JointRecord* j = impl_->joints.get(h);
    return j ? j->connected : BodyHandle{};
}

void PhysicsWorld::setJointAnchor(JointHandle h, const glm::vec3& anchor) {
    Impl& w = *impl_;
    JointRecord* j = w.joints.get(h);
    if (!j) return;
    j->anchor = anchor;
    w.rebuildJoint(*j);
}

glm::vec3 PhysicsWorld::jointAnchor(JointHandle h) const {
    const JointRecord* j = impl_->joints.get(h);
    return j ? j->anchor : glm::vec3(0.0f);
}

// Distance between the two anchors in the world, about zero right after a rebuild and growing as
// the joint is pulled apart. A missing joint or body also gives zero.
float PhysicsWorld::jointSeparation(JointHandle h) const {
    const Impl& w = *impl_;
    const JointRecord* j = w.joints.get(h);
    if (!j) return 0.0f;
    const BodyRecord* a = w.bodies.get(j->body);
    if (!a) return 0.0f;
    const glm::vec3 pa = Impl::poseOf(*a).transformPoint(j->anchor);
    const BodyRecord* b = w.bodies.get(j->connected);
    const glm::vec3 pb = b ? Impl::poseOf(*b).transformPoint(j->connectedAnchor) : j->connectedAnchor;
    return glm::length(pa - pb);
}

}  // namespace engine
