/*
 * Keeps one wheel in the physics world attached to the nearest enabled Rigidbody at or above this
 * object. ensureAttached() does the linking and repeats it when that body changes or is rebuilt.
 * Torques and steering are stored here as well as sent to the wheel, so they outlast any single
 * wheel.
 */
#include "platform/physics/WheelColliderComponent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// A search that finds nothing is cached too, so a wheel without a body doesn't walk up its parents
// again until the structure version changes.
Rigidbody* WheelCollider::attachedRigidbody() const {
    const std::uint64_t version = gameObject().world().structureVersion();
    if (attachedVersion_ == version) return attached_.get();
    attached_ = nullptr;
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) {
            attached_ = rb;
            break;
        }
    }
    attachedVersion_ = version;
    return attached_.get();
}

void WheelCollider::ensureAttached() {
    PhysicsSystem* s = PhysicsSystem::current();
    if (!s) return;
    Rigidbody* rb = attachedRigidbody();
    PhysicsWorld& w = s->world();
    // Must come before the buildCount() test: handle() may rebuild the body, and only then does
    // the count show that the old wheel is out of date.
    const BodyHandle body = rb ? rb->handle() : BodyHandle{};
    if (rb == body_ && rb && rb->buildCount() == bodyBuild_ && w.exists(wheel_)) return;
    if (w.exists(wheel_)) w.removeWheel(wheel_);
    wheel_ = {};
    body_ = rb;
    // With wheel_ left empty the early return above can't be taken, so the next call tries again.
    if (!rb || !w.exists(body)) return;
    bodyBuild_ = rb->buildCount();
    // A copy, so working out the mount point leaves the public settings as they were.
    WheelDesc desc = settings;
    desc.mountPoint = rb->transform().inverseTransformPoint(transform().position());
    wheel_ = w.addWheel(body, desc);
    // The new wheel knows nothing of earlier calls, so the stored controls are sent again.
    w.setWheelMotorTorque(wheel_, motorTorque_);
    w.setWheelBrakeTorque(wheel_, brakeTorque_);
    w.setWheelSteerAngle(wheel_, steerAngle_);
}

void WheelCollider::setMotorTorque(float t) {
    motorTorque_ = t;
    if (PhysicsSystem* s = PhysicsSystem::current(); s && s->world().exists(wheel_)) s->world().setWheelMotorTorque(wheel_, t);
}

void WheelCollider::setBrakeTorque(float t) {
    brakeTorque_ = t;
    if (PhysicsSystem* s = PhysicsSystem::current(); s && s->world().exists(wheel_)) s->world().setWheelBrakeTorque(wheel_, t);
}

void WheelCollider::setSteerAngle(float d) {
    steerAngle_ = d;
    if (PhysicsSystem* s = PhysicsSystem::current(); s && s->world().exists(wheel_)) s->world().setWheelSteerAngle(wheel_, d);
}

// Null while there is no wheel, which isGrounded() and rpm() turn into false and 0.
const WheelState* WheelCollider::state() const {
    PhysicsSystem* s = PhysicsSystem::current();
    if (!s || !s->world().exists(wheel_)) return nullptr;
    return &s->world().wheelState(wheel_);
}

bool WheelCollider::isGrounded() const {
    const WheelState* st = state();
    return st && st->grounded;
}

float WheelCollider::rpm() const {
    const WheelState* st = state();
    return st ? st->rpm : 0.0f;
}

void WheelCollider::getWorldPose(vec3& position, quat& rotation) const {
    PhysicsSystem* s = PhysicsSystem::current();
    if (s && s->world().exists(wheel_)) {
        const Pose p = s->world().wheelPose(wheel_);
        position = p.position;
        rotation = p.rotation;
        return;
    }
    // Without a wheel, the object's own place stands in, so both outputs are always set.
    position = transform().position();
    rotation = transform().rotation();
}

void WheelCollider::onEnable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->add(this);
}

void WheelCollider::onDisable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) {
        if (s->world().exists(wheel_)) s->world().removeWheel(wheel_);
        // The empty handle is enough to make ensureAttached() add a wheel again, though body_ and
        // bodyBuild_ keep their values.
        wheel_ = {};
        s->remove(this);
    }
}

}  // namespace engine
