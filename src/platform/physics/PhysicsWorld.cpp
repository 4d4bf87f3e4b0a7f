/*
 * Owns the Bullet world and exposes bodies through handles and poses. advance turns frame time
 * into fixed steps; step records each movable body's state, feeds in joints and wheels, runs
 * Bullet, then updates followers, triggers and contacts from the result. Poses describe the body's
 * own origin while Bullet works at the centre of mass, so poseOf and comTransform convert at each
 * crossing. Cached lists are guarded by counters: bodyChanges moves when bodies are created or
 * destroyed, and wheelChanges also when a body switches to or from kinematic.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/StillBodiesWorld.h"

namespace engine {

namespace {

// Bodies carry their identity in Bullet's user indices: the first is the slot, the second the
// ObjectKind, the third the layer.
ObjectKind kindOf(const btCollisionObject* o) { return static_cast<ObjectKind>(o->getUserIndex2()); }

}  // namespace

// Going through 32 unsigned bits stops a negative index from being sign-extended: -1 becomes
// 4294967295, not a key with all 64 bits set.
std::uint64_t bodyKey(const btCollisionObject* o) { return static_cast<std::uint32_t>(o->getUserIndex()); }

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // A custom overlap callback replaces Bullet's own group and mask test, so it is repeated here.
    // Without it static bodies would start pairing with each other.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Triggers find their overlaps themselves; they never make contact pairs.
    if (kindOf(oa) == ObjectKind::Trigger || kindOf(ob) == ObjectKind::Trigger) return false;
    return impl_.layersCollide(static_cast<std::uint32_t>(oa->getUserIndex3()),
                               static_cast<std::uint32_t>(ob->getUserIndex3()));
}

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to the four objects passed in, so they must be built before it
    // and outlive it.
    world = std::make_unique<StillBodiesWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(toBt(s.gravity));
    world->getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
    filter = std::make_unique<LayerPairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Static bodies do not move: their bounds are set when added and whenever they are placed.
    world->setForceUpdateAllAabbs(false);
    // Each row holds one bit per layer; all bits set means every layer collides with every other
    // until setLayersCollide says otherwise.
    layerMatrix.fill(0xffffffffu);
}

PhysicsWorld::Impl::~Impl() {
    dissolveRestingRun();
    // Everything is taken out of the Bullet world while its objects still exist. Joints go before
    // bodies because a Bullet constraint refers to the bodies it links.
    for (std::uint32_t i = 0; i < joints.capacity(); ++i)
        if (auto* j = joints.atIndex(i); j && j->constraint && j->active) world->removeConstraint(j->constraint.get());
    for (std::uint32_t i = 0; i < triggers.capacity(); ++i)
        if (auto* t = triggers.atIndex(i)) world->removeTrigger(t->object.get());
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i)
        if (auto* b = bodies.atIndex(i)) world->removeRigidBody(b->rb.get());
}

// Returns a view into the pool, so equal tags share one string and records need no copy. The
// pooled strings must stay in place for as long as a record holds such a view.
std::string_view PhysicsWorld::Impl::intern(std::string_view tag) {
    for (const auto& t : tagPool)
        if (t == tag) return t;
    return tagPool.emplace_back(tag);
}

// For callers that require a living handle. Code that may meet a dead one asks bodies.get and
// tests for null instead.
BodyRecord& PhysicsWorld::Impl::body(BodyHandle h) {
    auto* b = bodies.get(h);
    assert(b && "stale or empty body handle");
    return *b;
}

const BodyRecord& PhysicsWorld::Impl::body(BodyHandle h) const {
    const auto* b = bodies.get(h);
    assert(b && "stale or empty body handle");
    return *b;
}

// Bullet's origin is the centre of mass; taking off the rotated offset gives the body's own
// origin. With com (0, -0.5, 0), no rotation and a Bullet height of 1.0 the pose height is 1.5.
// comTransform is the inverse.
Pose PhysicsWorld::Impl::poseOf(const BodyRecord& b) {
    const btTransform& w = b.rb->getWorldTransform();
    Pose p;
    p.rotation = glm::normalize(toGlm(w.getRotation()));
    p.position = toGlm(w.getOrigin()) - p.rotation * b.com;
    return p;
}

btTransform PhysicsWorld::Impl::comTransform(const BodyRecord& b, const Pose& pose) {
    const glm::quat r = glm::normalize(pose.rotation);
    return btTransform(toBt(r), toBt(pose.position + r * b.com));
}

void PhysicsWorld::Impl::addToWorld(BodyRecord& b) {
    world->addRigidBody(b.rb.get());
    // Bounds are not refreshed for every body each step, so a body that will not move needs them
    // set here.
    world->updateSingleAabb(b.rb.get());
    // Has to follow addRigidBody, which can hand the body the world's gravity.
    if (!b.useGravity) b.rb->setGravity(btVector3(0, 0, 0));
}

// Applies isStatic, kinematic, mass and useGravity to the Bullet body. The body must already be in
// the world: it is taken out and added again because Bullet chooses its collision group and mask
// at the moment of adding, from the flags set here.
void PhysicsWorld::Impl::refreshMassProperties(BodyRecord& b) {
    btRigidBody* rb = b.rb.get();
    world->removeRigidBody(rb);
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isStatic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    } else if (b.kinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        b.shapes.root->calculateLocalInertia(b.mass, inertia);
        rb->setMassProps(b.mass, inertia);
    }
    // setMassProps with zero mass marks a body static by itself, so the flags are written
    // afterwards; otherwise a kinematic body would end up static as well.
    rb->setCollisionFlags(flags);
    rb->setFlags(b.useGravity ? (rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (rb->getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // setMassProps changes only the local inertia; this carries it over to the world-space tensor
    // that forces use.
    rb->updateInertiaTensor();
    if (b.kinematic) {
        rb->setActivationState(DISABLE_DEACTIVATION);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    } else if (!b.isStatic) {
        // A plain setActivationState cannot leave DISABLE_DEACTIVATION, so a body coming back from
        // kinematic needs the forced call or it would never sleep again.
        rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    addToWorld(b);
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

// The order matters: wheels read the poses taken by recordPreStep, and their forces must be in
// place before stepSimulation, which uses them up.
void PhysicsWorld::step() {
    Impl& w = *impl_;
    const float dt = w.settings.fixedStep;
    w.recordPreStep();
    w.updateJointActivity();
    w.updateWheels(dt);
    // Zero substeps makes Bullet take dt as a single step; slicing the frame time is already done
    // by advance.
    w.world->stepSimulation(dt, 0, dt);
    // Followers end the step where their parent ended it, so a held trailer never lags.
    w.updateFollowers();
    w.updateTriggers();
    w.updateContacts();
    ++w.steps;
}

// Returns the number of steps run. With a step of 0.02, a frame of 0.05 runs two steps, leaves
// 0.01 for the next frame and sets alpha to 0.5. Negative frame time counts as zero.
int PhysicsWorld::advance(float frameSeconds) {
    Impl& w = *impl_;
    const float dt = w.settings.fixedStep;
    w.accumulator += std::max(frameSeconds, 0.0f);
    int n = 0;
    // The small tolerance keeps rounding from putting off a step that is due. It can leave the
    // accumulator slightly below zero, hence the max further down.
    while (w.accumulator + 1e-6f >= dt && n < w.settings.maxStepsPerFrame) {
        step();
        w.accumulator -= dt;
        ++n;
    }
    // A long hitch drops the time it cannot catch up instead of spiralling.
    if (w.accumulator > dt) w.accumulator = 0.0f;
    w.accumulator = std::max(w.accumulator, 0.0f);
    w.alpha = std::clamp(w.accumulator / dt, 0.0f, 1.0f);
    return n;
}

float PhysicsWorld::fixedStep() const { return impl_->settings.fixedStep; }
void PhysicsWorld::setFixedStep(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(seconds > 0.0f)) {
        Log::error("physics: fixed step must be positive, got " + std::to_string(seconds));
        return;
    }
    impl_->settings.fixedStep = seconds;
}
float PhysicsWorld::interpolationAlpha() const { return impl_->alpha; }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    impl_->settings.gravity = gravity;
    impl_->world->setGravity(toBt(gravity));
    // Bullet's world call passes over sleeping bodies, so each one using gravity is given the new
    // value and woken here; a resting body would otherwise ignore the change.
    for (std::uint32_t i = 0; i < impl_->bodies.capacity(); ++i)
        if (auto* b = impl_->bodies.atIndex(i); b && b->useGravity && !b->isStatic) {
            b->rb->setGravity(toBt(gravity));
            b->rb->activate();
        }
}

BodyHandle PhysicsWorld::createBody(const BodyDesc& d) {
    Impl& w = *impl_;
    BodyRecord rec;
    rec.colliders = d.colliders;
    rec.kinematic = d.kinematic;
    // No mass and not kinematic means static. A kinematic body without mass stores 1, which
    // becomes its real mass if it is later made dynamic.
    rec.isStatic = d.mass <= 0.0f && !d.kinematic;
    rec.mass = d.mass > 0.0f ? d.mass : 1.0f;
    rec.com = d.centerOfMass;
    rec.useGravity = d.useGravity;
    rec.tag = w.intern(d.tag);
    if (d.layer > 31) Log::error("physics: body '" + d.tag + "' has layer " + std::to_string(d.layer) + "; using 0");
    rec.layer = d.layer > 31 ? 0 : d.layer;
    rec.userId = d.userId;
    rec.interpolation = d.interpolation;
    buildShapes(rec.shapes, rec.colliders, rec.com, rec.hasConcave);
    // The override happens before the Bullet body exists, so everything below sees a plain static
    // body.
    if (rec.hasConcave && !rec.isStatic) {
        Log::error("physics: body '" + d.tag + "' has a triangle mesh but is not static; it is made static");
        rec.isStatic = true;
        rec.kinematic = false;
    }
    // Built with zero mass for now; refreshMassProperties sets the real mass and flags once the
    // record has its slot.
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, rec.shapes.root.get());
    ci.m_startWorldTransform = Impl::comTransform(rec, d.pose);
    ci.m_friction = d.friction;
    ci.m_restitution = d.restitution;
    ci.m_linearDamping = d.linearDamping;
    ci.m_angularDamping = d.angularDamping;
    rec.rb = std::make_unique<btRigidBody>(ci);
    rec.rb->setSleepingThresholds(0.05f, 0.05f);
    rec.previousPose = d.pose;
    const BodyHandle h = w.bodies.add(std::move(rec));
    // rec has been moved from, so the stored record is used from here on.
    BodyRecord& b = w.body(h);
    // The user indices must be set before the body enters the world, because the pair filter reads
    // kind and layer as soon as overlaps are found.
    b.rb->setUserIndex(static_cast<int>(h.index));
    b.rb->setUserIndex2(static_cast<int>(ObjectKind::Body));
    b.rb->setUserIndex3(static_cast<int>(b.layer));
    w.world->addRigidBody(b.rb.get());  // refreshMassProperties removes it again
    w.refreshMassProperties(b);
    w.staticsChanged();
    ++w.bodyChanges;
    return h;
}

// Makes an endless horizontal plane facing up, with the height in the shape and the transform left
// at identity. Zero mass already makes it static, so refreshMassProperties is not needed. The
// layer wraps instead of falling back to 0: 33 becomes 1.
BodyHandle PhysicsWorld::createGroundPlane(float height, std::string_view tag, std::uint32_t layer) {
    Impl& w = *impl_;
    BodyRecord rec;
    rec.isStatic = true;
    rec.groundPlane = true;
    rec.tag = w.intern(tag);
    rec.layer = layer & 31u;
    rec.shapes.root = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), height);
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, rec.shapes.root.get());
    ci.m_friction = 0.8f;
    rec.rb = std::make_unique<btRigidBody>(ci);
    const BodyHandle h = w.bodies.add(std::move(rec));
    BodyRecord& b = w.body(h);
    b.rb->setUserIndex(static_cast<int>(h.index));
    b.rb->setUserIndex2(static_cast<int>(ObjectKind::Body));
    b.rb->setUserIndex3(static_cast<int>(b.layer));
    w.world->addRigidBody(b.rb.get());
    w.staticsChanged();
    ++w.bodyChanges;
    return h;
}

// Whatever refers to the body goes first and its slot last, since the steps between still look it
// up. A dead handle is ignored.
void PhysicsWorld::destroyBody(BodyHandle h) {
    Impl& w = *impl_;
    if (!w.bodies.get(h)) return;
    w.staticsChanged();
    ++w.bodyChanges;
    w.forgetBody(h);
    // Wheels are removed without raising wheelChanges; the bodyChanges increment above already
    // makes the work list rebuild.
    for (std::uint32_t i = 0; i < w.wheels.capacity(); ++i)
        if (auto* wh = w.wheels.atIndex(i); wh && wh->body == h) w.wheels.remove(w.wheels.handleAt(i));
    w.dropJointsOf(h);
    for (std::uint32_t i = 0; i < w.triggers.capacity(); ++i)
        if (auto* t = w.triggers.atIndex(i); t && t->attachedTo == h) destroyTrigger(w.triggers.handleAt(i));
    // Followers of the destroyed body stop where they are and stay kinematic.
    for (std::uint32_t i = 0; i < w.bodies.capacity(); ++i)
        if (auto* b = w.bodies.atIndex(i); b && b->following && b->followParent == h) b->following = false;
    w.world->removeRigidBody(w.body(h).rb.get());
    w.bodies.remove(h);
}

bool PhysicsWorld::exists(BodyHandle h) const { return impl_->bodies.get(h) != nullptr; }
// Changes when a body is created or destroyed, so callers can compare it to know whether a list of
// bodies is still current. Switching to kinematic does not change it.
std::uint64_t PhysicsWorld::bodiesVersion() const { return impl_->bodyChanges; }

Pose PhysicsWorld::pose(BodyHandle h) const { return Impl::poseOf(impl_->body(h)); }

// Blends from the pose before the last step to the current one, so drawing trails the simulation
// by up to one step. With alpha 0.25, a body that went from 0 to 0.4 is drawn at 0.1.
Pose PhysicsWorld::renderPose(BodyHandle h) const {
    const BodyRecord& b = impl_->body(h);
    const Pose now = Impl::poseOf(b);
    if (b.interpolation == Interpolation::None) return now;
    const float a = impl_->alpha;
    return {glm::mix(b.previousPose.position, now.position, a), glm::slerp(b.previousPose.rotation, now.rotation, a)};
}

// Teleports the body and leaves its velocity alone. previousPose is set to the target as well, so
// renderPose does not smear the jump across a frame.
void PhysicsWorld::setPose(BodyHandle h, const Pose& p) {
    BodyRecord& b = impl_->body(h);
    const btTransform t = Impl::comTransform(b, p);
    // The same pose sent again changes nothing the kept trigger pairs depend on.
    if (b.isStatic && !(t == b.rb->getWorldTransform())) impl_->staticsChanged();
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.previousPose = p;
    // Makes recordPreStep work out the pose afresh instead of trusting its stored comparison.
    b.previousPoseKept = false;
    // A static body's bounds would otherwise stay at the old place, as the step does not refresh
    // them.
    impl_->world->updateSingleAabb(b.rb.get());
    if (!b.isStatic) b.rb->activate(true);
}

glm::vec3 PhysicsWorld::velocity(BodyHandle h) const { return toGlm(impl_->body(h).rb->getLinearVelocity()); }
void PhysicsWorld::setVelocity(BodyHandle h, const glm::vec3& v) {
    BodyRecord& b = impl_->body(h);
    b.rb->setLinearVelocity(toBt(v));
    b.rb->activate(true);
}
glm::vec3 PhysicsWorld::angularVelocity(BodyHandle h) const { return toGlm(impl_->body(h).rb->getAngularVelocity()); }
void PhysicsWorld::setAngularVelocity(BodyHandle h, const glm::vec3& v) {
    BodyRecord& b = impl_->body(h);
    // The angular factor removes spin about locked axes, so setRotationLocks keeps holding.
    b.rb->setAngularVelocity(toBt(v) * b.rb->getAngularFactor());
    b.rb->activate(true);
}
// Takes a world-space point; Bullet wants it as an offset from the centre of mass and adds the
// part that comes from spin.
glm::vec3 PhysicsWorld::pointVelocity(BodyHandle h, const glm::vec3& p) const {
    const BodyRecord& b = impl_->body(h);
    return toGlm(b.rb->getVelocityInLocalPoint(toBt(p) - b.rb->getCenterOfMassPosition()));
}
glm::vec3 PhysicsWorld::centerOfMassWorld(BodyHandle h) const {
    return toGlm(impl_->body(h).rb->getCenterOfMassPosition());
}
// Accumulates until the next step and does not wake a sleeping body. addImpulse differs on both
// counts: it changes velocity at once and wakes the body.
void PhysicsWorld::addForce(BodyHandle h, const glm::vec3& f) {
    BodyRecord& b = impl_->body(h);
    b.rb->applyCentralForce(toBt(f));
}
void PhysicsWorld::addForceAtPoint(BodyHandle h, const glm::vec3& f, const glm::vec3& p) {
    BodyRecord& b = impl_->body(h);
    b.rb->applyForce(toBt(f), toBt(p) - b.rb->getCenterOfMassPosition());
}
void PhysicsWorld::addImpulse(BodyHandle h, const glm::vec3& impulse) {
    BodyRecord& b = impl_->body(h);
    b.rb->applyCentralImpulse(toBt(impulse));
    b.rb->activate(true);
}

// A kinematic body reports its stored mass, although Bullet sees it as having none.
float PhysicsWorld::mass(BodyHandle h) const {
    const BodyRecord& b = impl_->body(h);
    return b.isStatic ? 0.0f : b.mass;
}
void PhysicsWorld::setMass(BodyHandle h, float m) {
    BodyRecord& b = impl_->body(h);
    if (!(m > 0.0f)) {
        Log::error("physics: mass of body '" + std::string(b.tag) + "' must be positive, got " + std::to_string(m));
        return;
    }
    b.mass = m;
    // A static body keeps the new number but stays static.
    if (!b.isStatic) impl_->refreshMassProperties(b);
}
// Moves the balance point while the body stays where it is: the pose is read with the old offset
// and written back with the new one. Shapes are rebuilt because they are laid out relative to the
// centre of mass.
void PhysicsWorld::setCenterOfMass(BodyHandle h, const glm::vec3& local) {
    Impl& w = *impl_;
    BodyRecord& b = w.body(h);
    const Pose p = Impl::poseOf(b);
    ShapeStore fresh;
    bool concave = false;
    b.com = local;
    w.staticsChanged();
    buildShapes(fresh, b.colliders, b.com, concave);
    // The Bullet body holds a raw shape pointer, so it is pointed at the new shape before the move
    // assignment below frees the old one.
    b.rb->setCollisionShape(fresh.root.get());
    b.shapes = std::move(fresh);
    const btTransform t = Impl::comTransform(b, p);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    w.refreshMassProperties(b);
    // Bullet keeps joint frames relative to the centre of mass, so joints on either side of this
    // body would be off by the shift.
    for (std::uint32_t i = 0; i < w.joints.capacity(); ++i)
        if (auto* j = w.joints.atIndex(i); j && (j->body == h || j->connected == h)) w.rebuildJoint(*j);
}
bool PhysicsWorld::isKinematic(BodyHandle h) const { return impl_->body(h).kinematic; }
// Does nothing for static bodies or when the state is unchanged. A body released while following
// takes over its parent's motion at its own centre of mass, so a trailer let go at speed rolls on;
// any other released body starts at rest.
void PhysicsWorld::setKinematic(BodyHandle h, bool kinematic) {
    Impl& w = *impl_;
    BodyRecord& b = w.body(h);
    if (b.isStatic || b.kinematic == kinematic) return;
    glm::vec3 v(0.0f), av(0.0f);
    if (!kinematic && b.following) {
        if (w.bodies.get(b.followParent)) {
            v = pointVelocity(b.followParent, toGlm(b.rb->getCenterOfMassPosition()));
            av = angularVelocity(b.followParent);
        }
        b.following = false;
    }
    b.kinematic = kinematic;
    // Forces the wheel work list to rebuild, since it leaves out kinematic bodies.
    ++w.wheelChanges;
    w.refreshMassProperties(b);
    if (!kinematic) {
        // Written after the refresh, once the body is dynamic and back in the world.
        b.rb->setLinearVelocity(toBt(v));
        b.rb->setAngularVelocity(toBt(av));
    }
}
bool PhysicsWorld::usesGravity(BodyHandle h) const { return impl_->body(h).useGravity; }
void PhysicsWorld::setUseGravity(BodyHandle h, bool useGravity) {
    BodyRecord& b = impl_->body(h);
    // Returning early keeps a repeated call from waking the body.
    if (b.useGravity == useGravity) return;
    b.useGravity = useGravity;
    btRigidBody* rb = b.rb.get();
    // The flag keeps Bullet from restoring world gravity later; the gravity already stored on the
    // body has to be changed separately on the next line.
    rb->setFlags(useGravity ? (rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (rb->getFlags() | BT_DISABLE_WORLD_GRAVITY));
    rb->setGravity(useGravity ? toBt(impl_->settings.gravity) : btVector3(0, 0, 0));
    rb->activate(true);
}
// A locked axis gets factor 0, which blocks torque about that world axis. Spin already present is
// removed too, or the body would go on turning about it.
void PhysicsWorld::setRotationLocks(BodyHandle h, bool x, bool y, bool z) {
    BodyRecord& b = impl_->body(h);
    const btVector3 factor(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f);
    b.rb->setAngularFactor(factor);
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * factor);
}
void PhysicsWorld::setInterpolation(BodyHandle h, Interpolation mode) { impl_->body(h).interpolation = mode; }
bool PhysicsWorld::isSleeping(BodyHandle h) const {
    return impl_->body(h).rb->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::wake(BodyHandle h) {
    BodyRecord& b = impl_->body(h);
    if (!b.isStatic) b.rb->activate(true);
}

std::string_view PhysicsWorld::tag(BodyHandle h) const { return impl_->body(h).tag; }
std::uint32_t PhysicsWorld::layer(BodyHandle h) const { return impl_->body(h).layer; }
void PhysicsWorld::setLayer(BodyHandle h, std::uint32_t layer) {
    BodyRecord& b = impl_->body(h);
    // Each row of the layer matrix has 32 bits, so a higher layer has no place in it; the body
    // keeps its old layer.
    if (layer > 31) {
        Log::error("physics: layer " + std::to_string(layer) + " is out of range 0..31");
        return;
    }
    b.layer = layer;
    impl_->staticsChanged();
    // The pair filter reads the layer from the Bullet object, not from the record, so both must
    // agree.
    b.rb->setUserIndex3(static_cast<int>(layer));
    if (auto* proxy = b.rb->getBroadphaseHandle())
        impl_->world->getPairCache()->cleanProxyFromPairs(proxy, impl_->dispatcher.get());
    b.rb->activate(true);
}
std::uint64_t PhysicsWorld::userId(BodyHandle h) const { return impl_->body(h).userId; }

// Ties the child to the parent at an offset given in the parent's space. The child turns
// kinematic, so forces no longer move it, and is placed at once instead of waiting for the next
// step.
void PhysicsWorld::follow(BodyHandle child, BodyHandle parent, const Pose& offset) {
    assert(child != parent);
    BodyRecord& c = impl_->body(child);
    if (!impl_->bodies.get(parent) || c.isStatic) {
        Log::error("physics: follow needs a movable body and a living parent");
        return;
    }
    // Done before following is set, so the switch runs on a body that is not yet tied to this
    // parent.
    if (!c.kinematic) setKinematic(child, true);
    c.following = true;
    c.followParent = parent;
    c.followOffset = offset;
    const btTransform t = Impl::comTransform(c, pose(parent) * offset);
    c.rb->setWorldTransform(t);
    c.rb->setInterpolationWorldTransform(t);
}
// Ends the tie only: the child stays kinematic and stays put. Calling setKinematic with false
// instead both frees it and passes on the parent's velocity.
void PhysicsWorld::stopFollowing(BodyHandle child) { impl_->body(child).following = false; }
bool PhysicsWorld::isFollowing(BodyHandle child) const { return impl_->body(child).following; }

// Slots of all non-static bodies, kinematic ones included. The list is rebuilt only when
// bodyChanges has moved, which suffices because isStatic is settled before a body gets its slot.
const std::vector<std::uint32_t>& PhysicsWorld::Impl::movables() {
    if (movableBodiesAt != bodyChanges) {
        movableBodies.clear();
        for (std::uint32_t i = 0; i < bodies.capacity(); ++i)
            if (const BodyRecord* b = bodies.atIndex(i); b && !b->isStatic) movableBodies.push_back(i);
        movableBodiesAt = bodyChanges;
    }
    return movableBodies;
}

void PhysicsWorld::Impl::updateFollowers() {
    for (const std::uint32_t i : movables()) {
        BodyRecord* b = bodies.atIndex(i);
        if (!b->following) continue;
        const BodyRecord* parent = bodies.get(b->followParent);
        if (!parent) {
            b->following = false;
            continue;
        }
        // Reads the parent's pose after Bullet has moved it, which is why step calls this behind
        // stepSimulation.
        b->rb->setWorldTransform(comTransform(*b, poseOf(*parent) * b->followOffset));
    }
}

// Saves pose, velocities and centre of mass before anything moves, for the wheels and for blending
// in renderPose. Velocities are saved every step.
void PhysicsWorld::Impl::recordPreStep() {
    for (const std::uint32_t i : movables()) {
        BodyRecord* b = bodies.atIndex(i);
        const btTransform& now = b->rb->getWorldTransform();
        // The pose conversion is skipped while both of its inputs, the Bullet transform and the
        // centre of mass, are bit for bit the same as last time, which spares resting bodies the
        // work.
        if (!b->previousPoseKept || !sameBits(now, b->previousPoseFrom) ||
            std::memcmp(&b->com, &b->previousPoseCom, sizeof b->com) != 0) {
            b->previousPose = poseOf(*b);
            b->previousPoseFrom = now;
            b->previousPoseCom = b->com;
            b->previousPoseKept = true;
        }
        b->preStepVelocity = toGlm(b->rb->getLinearVelocity());
        b->preStepAngular = toGlm(b->rb->getAngularVelocity());
        b->preStepCom = toGlm(b->rb->getCenterOfMassPosition());
    }
}

void PhysicsWorld::setLayersCollide(std::uint32_t a, std::uint32_t b, bool collide) {
    if (a > 31 || b > 31) {
        Log::error("physics: layer pair " + std::to_string(a) + "," + std::to_string(b) + " is out of range 0..31");
        return;
    }
    auto& m = impl_->layerMatrix;
    impl_->staticsChanged();
    if (collide) {
        // Both rows are written so the answer does not depend on the order of the pair: for layers
        // 2 and 5, row 2 gets bit 5 and row 5 gets bit 2.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    for (std::uint32_t i = 0; i < impl_->bodies.capacity(); ++i)
        if (auto* body = impl_->bodies.atIndex(i); body && body->rb->getBroadphaseHandle())
            impl_->world->getPairCache()->cleanProxyFromPairs(body->rb->getBroadphaseHandle(), impl_->dispatcher.get());
}
bool PhysicsWorld::layersCollide(std::uint32_t a, std::uint32_t b) const { return impl_->layersCollide(a, b); }

}  // namespace engine
