/*
 * Turns a game object and the colliders at and below it into one body in the physics world, and
 * passes settings, forces and queries through to that body. The body is made lazily: calls that
 * need it go through handle(), which runs build() when dirty_ is set, while release() destroys the
 * body and sets dirty_ again. Setters for stored settings only touch a body that already exists,
 * since the next build reads the same fields. World calls are guarded by a check that the world
 * and the body exist, and getters then fall back to zero or to the object's transform.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

namespace {
PhysicsWorld* physics() {
    PhysicsSystem* s = PhysicsSystem::current();
    return s ? &s->world() : nullptr;
}

// Colliders that belong to this body: on its object and below, down to the next rigid body.
void collectColliders(GameObject& o, const GameObject& root, std::vector<Collider*>& out) {
    // The root is let through because it carries the body being built. A child with its own
    // Rigidbody ends the walk there, so its whole subtree is left to that other body, even if that
    // component is disabled.
    if (&o != &root && o.getComponent<Rigidbody>()) return;
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled() && !col->isDestroyPending()) {
            out.push_back(col);
        }
    }
    for (const auto& child : o.children()) collectColliders(*child, root, out);
}
}  // namespace

// Const because getters reach it through handle(); the body state it writes is mutable or goes
// through `self`. It does nothing while the body is up to date, so calling it often is cheap.
void Rigidbody::build() const {
    PhysicsSystem* system = PhysicsSystem::current();
    if (!system || !dirty_ || isDestroyPending()) return;
    auto* self = const_cast<Rigidbody*>(this);
    PhysicsWorld& w = system->world();

    // Read from the transform, not from the old body, so a rebuilt body starts where its object
    // stands. The same pose is the frame for the collider offsets below.
    const Pose bodyPose = PhysicsSystem::poseOf(transform());
    std::vector<Collider*> colliders;
    collectColliders(gameObject(), gameObject(), colliders);

    vec3 keptVelocity{0.0f};
    vec3 keptAngular{0.0f};
    // Velocities live only in the world's body, so they must be read before release() destroys it.
    // With no earlier body both stay zero.
    if (w.exists(body_)) {
        keptVelocity = w.velocity(body_);
        keptAngular = w.angularVelocity(body_);
        // Sensors outlive the rebuild of their body, so what they overlap carries on.
        for (Collider* c : colliders) {
            // Updating the trigger without naming a body detaches it, which has to happen before
            // release(true) destroys the body it hangs from.
            if (c->isTrigger && w.exists(c->trigger_)) {
                TriggerDesc detached;
                detached.collider = c->shape(c->transform().lossyScale());
                w.updateTrigger(c->trigger_, detached);
            }
        }
        self->release(true);
    }

    BodyDesc desc;
    desc.mass = mass;
    desc.kinematic = kinematic_;
    desc.useGravity = gravity_;
    desc.pose = bodyPose;
    desc.tag = gameObject().tag();
    desc.layer = static_cast<std::uint32_t>(gameObject().layer());
    desc.userId = PhysicsSystem::idOf(this);
    desc.friction = friction;
    desc.linearDamping = drag;
    desc.angularDamping = angularDrag;
    desc.interpolation = interpolation;
    std::vector<std::pair<Collider*, CollisionShape>> triggers;
    for (Collider* c : colliders) {
        // Pose of the collider's object as seen from the body. With the body at (10,0,0) and the
        // collider at (12,0,0), both unrotated, rel.position is (2,0,0); a shape offset of (1,0,0)
        // then becomes (3,0,0) in the body's frame.
        const Pose rel{bodyPose.inverseTransformPoint(c->transform().position()),
                       glm::normalize(glm::inverse(bodyPose.rotation) * c->transform().rotation())};
        CollisionShape shape = c->shape(c->transform().lossyScale());
        // Trigger shapes are set aside because they need body_, which exists only after
        // createBody. They also stay out of desc.colliders, so they don't count towards hasSolid_.
        if (c->isTrigger) {
            shape.offset = rel.position + rel.rotation * shape.offset;
            shape.rotation = rel.rotation * shape.rotation;
            triggers.emplace_back(c, std::move(shape));
        } else {
            shape.offset = rel.position + rel.rotation * shape.offset;
            shape.rotation = rel.rotation * shape.rotation;
            desc.colliders.push_back(std::move(shape));
        }
    }
    if (centerOfMassOverride) {
        desc.centerOfMass = *centerOfMassOverride;
    }
    hasSolid_ = !desc.colliders.empty();
    body_ = w.createBody(desc);
    // The locks are not part of what desc is given here, so every rebuild has to apply them again.
    w.setRotationLocks(body_, freezeRotationX, freezeRotationY, freezeRotationZ);
    // A kinematic body follows its object, so the old velocities are put back only on a dynamic
    // one.
    if (!kinematic_) {
        w.setVelocity(body_, keptVelocity);
        w.setAngularVelocity(body_, keptAngular);
    }
    for (auto& [c, shape] : triggers) {
        TriggerDesc t;
        t.collider = std::move(shape);
        t.tag = c->gameObject().tag();
        t.layer = static_cast<std::uint32_t>(c->gameObject().layer());
        t.userId = PhysicsSystem::idOf(c);
        t.detectsGroundPlane = c->detectsGroundPlane;
        // A sensor kept through the rebuild is hung on the new body under its old handle; a
        // collider without one gets a new trigger.
        if (w.exists(c->trigger_)) {
            w.updateTrigger(c->trigger_, t, body_);
        } else {
            c->trigger_ = w.createTrigger(t, body_);
        }
    }
    // Body and object agree at this pose now. Dropping the kept version means the next comparison
    // can't be skipped on the strength of one made before the rebuild.
    self->syncedPose_ = bodyPose;
    self->syncedVersionKept_ = false;
    dirty_ = false;
    // Tells holders of things tied to the old body to redo them: WheelCollider::ensureAttached()
    // and representative() both compare this count.
    ++buildCount_;
}

void Rigidbody::release(bool keepSensors) {
    PhysicsWorld* w = physics();
    if (!w) return;
    std::vector<Collider*> colliders;
    collectColliders(gameObject(), gameObject(), colliders);
    for (Collider* c : colliders) {
        // Even with keepSensors, a collider that is no longer a trigger loses its sensor, since
        // build() will add it as a solid shape instead.
        if (c->trigger_ && !(keepSensors && c->isTrigger && w->exists(c->trigger_))) {
            w->destroyTrigger(c->trigger_);
            c->trigger_ = {};
        }
    }
    if (w->exists(body_)) w->destroyBody(body_);
    body_ = {};
    // Leaves the body to be made again by the next handle() call.
    dirty_ = true;
}

// The answer is cached against both the hierarchy version and the build count, so repeated reports
// skip the search. hasSolid_ comes from the last build; this method doesn't start one.
Collider* Rigidbody::representative(std::vector<Collider*>& scratch) const {
    if (!hasSolid_) return nullptr;
    const std::uint64_t version = gameObject().world().structureVersion();
    if (representativeAt_ == version && representativeBuild_ == buildCount_) return representative_.get();
    scratch.clear();
    gameObject().getComponentsInChildren<Collider>(scratch, false);
    // Fallback for when no solid collider names this body as its own: the first collider found, or
    // null if there are none.
    Collider* found = scratch.empty() ? nullptr : scratch.front();
    for (Collider* c : scratch) {
        // The search may also reach colliders below a nested rigid body, so ownership is checked
        // for each candidate.
        if (!c->isTrigger && c->attachedRigidbody() == this) {
            found = c;
            break;
        }
    }
    representative_ = found;
    representativeAt_ = version;
    representativeBuild_ = buildCount_;
    return found;
}

BodyHandle Rigidbody::handle() const {
    build();
    return body_;
}

void Rigidbody::onEnable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->add(this);
    dirty_ = true;
}

// release() comes first, while the system still lists this component. The default argument means
// the sensors go too.
void Rigidbody::onDisable() {
    release();
    if (PhysicsSystem* s = PhysicsSystem::current()) s->remove(this);
}

void Rigidbody::onDestroy() { onDisable(); }

bool Rigidbody::isKinematic() const { return kinematic_; }

// Changes the live body in place, without a rebuild, so its handle and buildCount() stay the same.
void Rigidbody::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (PhysicsWorld* w = physics(); w && w->exists(body_)) {
        // Bodies turned dynamic start from where their object stands now.
        if (!kinematic) w->setPose(body_, PhysicsSystem::poseOf(transform()));
        w->setKinematic(body_, kinematic);
    }
}

bool Rigidbody::useGravity() const { return gravity_; }

void Rigidbody::setUseGravity(bool useGravity) {
    gravity_ = useGravity;
    if (PhysicsWorld* w = physics(); w && w->exists(body_)) w->setUseGravity(body_, useGravity);
}

void Rigidbody::setMass(float m) {
    mass = m;
    if (PhysicsWorld* w = physics(); w && w->exists(body_)) w->setMass(body_, m);
}

// Also stored as the override, so a later rebuild keeps it instead of using the centre createBody
// would otherwise give.
void Rigidbody::setCenterOfMass(const vec3& local) {
    centerOfMassOverride = local;
    if (PhysicsWorld* w = physics(); w && w->exists(body_)) w->setCenterOfMass(body_, local);
}

void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX = x;
    freezeRotationY = y;
    freezeRotationZ = z;
    if (PhysicsWorld* w = physics(); w && w->exists(body_)) w->setRotationLocks(body_, x, y, z);
}

// Asking for the velocity can build the body, as handle() does so when it is dirty.
vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    return w && w->exists(h) ? w->velocity(h) : vec3(0.0f);
}

void Rigidbody::setVelocity(const vec3& v) {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    if (w && w->exists(h)) w->setVelocity(h, v);
}

vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    return w && w->exists(h) ? w->angularVelocity(h) : vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const vec3& v) {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    if (w && w->exists(h)) w->setAngularVelocity(h, v);
}

vec3 Rigidbody::pointVelocity(const vec3& p) const {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    return w && w->exists(h) ? w->pointVelocity(h, p) : vec3(0.0f);
}

vec3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    return w && w->exists(h) ? w->centerOfMassWorld(h) : transform().position();
}

// Kinematic bodies ignore forces. The body is built first if needed, so a force given right after
// enabling is not lost.
void Rigidbody::addForce(const vec3& force, ForceMode mode) {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    if (!w || !w->exists(h) || kinematic_) return;
    switch (mode) {
        case ForceMode::Force: w->addForce(h, force); break;
        // Scaled by the world's mass so that the result doesn't depend on it: for a mass of 2, an
        // acceleration of 3 is sent as a force of 6.
        case ForceMode::Acceleration: w->addForce(h, force * w->mass(h)); break;
        case ForceMode::Impulse: w->addImpulse(h, force); break;
        // Added straight to the velocity whatever the mass: 1 plus a change of 3 gives 4.
        case ForceMode::VelocityChange: w->setVelocity(h, w->velocity(h) + force); break;
    }
}

void Rigidbody::addForceAtPosition(const vec3& force, const vec3& point) {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    if (w && w->exists(h) && !kinematic_) w->addForceAtPoint(h, force, point);
}

vec3 Rigidbody::position() const {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    return w && w->exists(h) ? w->pose(h).position : transform().position();
}

quat Rigidbody::rotation() const {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    return w && w->exists(h) ? w->pose(h).rotation : transform().rotation();
}

void Rigidbody::setPositionAndRotation(const vec3& p, const quat& r) {
    // The transform moves before handle() is called, so a body that still has to be built is built
    // at the new place.
    transform().setPosition(p);
    transform().setRotation(r);
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    if (w && w->exists(h)) {
        w->setPose(h, {p, r});
        // Records the pose that object and body now share, so the teleport isn't later taken for a
        // difference between them.
        syncedPose_ = {p, r};
        syncedVersionKept_ = false;
    }
}

// Looks at body_ directly, so asking never builds a body; without one the answer is false.
bool Rigidbody::isSleeping() const {
    PhysicsWorld* w = physics();
    return w && w->exists(body_) && w->isSleeping(body_);
}

void Rigidbody::wakeUp() {
    PhysicsWorld* w = physics();
    BodyHandle h = handle();
    if (w && w->exists(h)) w->wake(h);
}

}  // namespace engine
