/*
 * Keeps scene components and the physics world in step. In a fixed step, transform changes go into
 * the world, the world advances, the poses of non-kinematic bodies come back, and queued trigger
 * and contact events are handed to components. A collider without a rigid body gets a static body
 * or trigger of its own here, while the others are left to their rigid body, which is rebuilt when
 * marked dirty. World objects carry a 64-bit id packed from a component's handle, which leads
 * events and ray hits back to the scene. Version numbers and stale flags let unchanged objects be
 * skipped.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FrameCosts.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"

namespace engine {
namespace {
PhysicsSystem* gCurrent = nullptr;

// Positions are compared per axis. The absolute dot product treats q and -q as equal, since both
// are the same rotation; the test relies on unit quaternions.
bool samePose(const Pose& a, const Pose& b) {
    return glm::all(glm::lessThan(glm::abs(a.position - b.position), vec3(1e-5f))) &&
           std::abs(std::abs(glm::dot(a.rotation, b.rotation)) - 1.0f) < 1e-7f;
}

template <class T> void addUnique(std::vector<Ref<T>>& list, T* item) {
    for (const auto& r : list) {
        if (r.get() == item) return;
    }
    list.emplace_back(item);
}

// Dead references are dropped in the same pass.
template <class T> void removeItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}

// Every object that hears about a collider's overlaps: its own, and its rigid body's. The
// handlers are taken before any is called, so what a handler adds or destroys is seen as it
// would be with a fresh list; `scratch` is shared, so calls nested in a handler stack on it.
// With a trigger phase (0..2), components known not to handle it are left out.
template <class Call>
void notifyObjects(std::vector<Ref<Component>>& scratch, Collider* c, int triggerPhase, Call&& call) {
    if (!c) return;
    GameObject* own = &c->gameObject();
    Rigidbody* rb = c->attachedRigidbody();
    GameObject* body = rb ? &rb->gameObject() : nullptr;
    // Entries before this point belong to outer calls still running. If an outer call holds slots
    // 0 to 3, a nested one starts at 4 and shrinks the list back to 4 when done.
    const std::size_t first = scratch.size();
    const auto take = [&](const GameObject& o) {
        for (const auto& comp : o.components())
            if (triggerPhase < 0 || !comp->triggerHookIdle(triggerPhase)) scratch.emplace_back(comp.get());
    };
    take(*own);
    if (body && body != own) take(*body);
    const std::size_t end = scratch.size();
    // Goes by index because a nested call can grow the vector and move its storage. Each component
    // is checked again just before its call, as an earlier handler may have destroyed or
    // deactivated it.
    for (std::size_t i = first; i < end; ++i) {
        if (Component* comp = scratch[i].get(); comp && !comp->isDestroyPending() && comp->gameObject().activeInHierarchy()) call(*comp);
    }
    scratch.resize(first);
}

// The collider that stands for a body in reports: the first solid one of a rigid body. A body of
// triggers only has nothing that can touch.
Collider* representative(Object* o, std::vector<Collider*>& all) {
    // A null object fails both casts and gives null.
    if (auto* c = dynamic_cast<Collider*>(o)) return c;
    if (auto* rb = dynamic_cast<Rigidbody*>(o)) {
        return rb->representative(all);
    }
    return nullptr;
}
}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine, const PhysicsSettings& settings) : engine_(engine), world_(settings) {
    // Systems nest: the newest is current, and its destructor puts the previous one back. They
    // must therefore be destroyed in reverse order of creation.
    previous_ = gCurrent;
    gCurrent = this;
    world_.setFixedStep(engine.time().fixedDeltaTime);
    engine_.addSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    engine_.removeSystem(this);
    gCurrent = previous_;
}

PhysicsSystem* PhysicsSystem::current() { return gCurrent; }

// The index fills the upper 32 bits and the generation the lower, so index 3 with generation 7
// becomes 0x0000000300000007. fromId undoes exactly this layout, and reportedCollider also relies
// on the index being on top.
std::uint64_t PhysicsSystem::idOf(const Object* o) {
    const HandleId id = o->handleId();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

Object* PhysicsSystem::fromId(std::uint64_t id) {
    return handles::resolve({static_cast<std::uint32_t>(id >> 32), static_cast<std::uint32_t>(id & 0xffffffffu)});
}

Pose PhysicsSystem::poseOf(const Transform& t) { return {t.position(), t.rotation()}; }

void PhysicsSystem::add(Collider* c) {
    addUnique(colliders_, c);
    moves_.watch(c->transform());
    staticCollidersStale_ = true;
    c->registered_ = true;
    // Built at the next step or query, so fields set right after adding the collider count.
    if (Rigidbody* rb = c->attachedRigidbody()) rb->dirty_ = true;
    // Set for colliders of a rigid body too; flushStatics skips those.
    pendingStatic_ = true;
}

// Must run while the collider can still name its rigid body, which is marked dirty so that the
// next sync rebuilds it without this collider.
void PhysicsSystem::remove(Collider* c) {
    if (world_.exists(c->staticBody_)) world_.destroyBody(c->staticBody_);
    if (world_.exists(c->trigger_)) world_.destroyTrigger(c->trigger_);
    c->staticBody_ = {};
    c->trigger_ = {};
    c->registered_ = false;
    if (Rigidbody* rb = c->attachedRigidbody()) rb->dirty_ = true;
    removeItem(colliders_, c);
    staticCollidersStale_ = true;
}

void PhysicsSystem::add(Rigidbody* r) {
    addUnique(bodies_, r);
    staticCollidersStale_ = true;
    // Colliders below it stop being static.
    std::vector<Collider*> below;
    r->gameObject().getComponentsInChildren<Collider>(below, false);
    for (Collider* c : below) {
        if (world_.exists(c->staticBody_)) world_.destroyBody(c->staticBody_);
        // A trigger that belongs to another rigid body further down is left to that body, so its
        // handle is neither destroyed nor cleared.
        if (world_.exists(c->trigger_) && c->attachedRigidbody() == r) world_.destroyTrigger(c->trigger_);
        c->staticBody_ = {};
        if (c->attachedRigidbody() == r) c->trigger_ = {};
    }
}

// The world body is not destroyed here. Colliders that become static through this need no extra
// flag: the stale list makes the next syncStatics visit all statics, and syncStatic builds
// whatever is missing.
void PhysicsSystem::remove(Rigidbody* r) {
    removeItem(bodies_, r);
    staticCollidersStale_ = true;
}
void PhysicsSystem::add(WheelCollider* w) {
    addUnique(wheels_, w);
    wheelsChanged_ = true;
}
void PhysicsSystem::remove(WheelCollider* w) {
    removeItem(wheels_, w);
    wheelsChanged_ = true;
}
// Joints need no change flag, unlike wheels, because syncToPhysics refreshes the active ones on
// every pass.
void PhysicsSystem::add(BallJoint* j) { addUnique(joints_, j); }
void PhysicsSystem::remove(BallJoint* j) { removeItem(joints_, j); }

// Replaces whatever the collider had with one static body or one trigger. Both old handles are
// cleared first, since isTrigger may have changed since the last build. Tag and layer are copied
// at this moment, and syncStatic rebuilds only for a missing object or a changed scale.
void PhysicsSystem::buildStatic(Collider& c) {
    if (world_.exists(c.staticBody_)) world_.destroyBody(c.staticBody_);
    if (world_.exists(c.trigger_)) world_.destroyTrigger(c.trigger_);
    c.staticBody_ = {};
    c.trigger_ = {};
    const Pose pose = poseOf(c.transform());
    const vec3 scale = c.transform().lossyScale();
    if (c.isTrigger) {
        TriggerDesc t;
        t.collider = c.shape(scale);
        t.pose = pose;
        t.tag = c.gameObject().tag();
        t.layer = static_cast<std::uint32_t>(c.gameObject().layer());
        t.userId = idOf(&c);
        t.detectsGroundPlane = c.detectsGroundPlane;
        c.trigger_ = world_.createTrigger(t);
    } else {
        BodyDesc d;
        d.colliders.push_back(c.shape(scale));
        // Zero mass is what makes the body static.
        d.mass = 0.0f;
        d.pose = pose;
        d.tag = c.gameObject().tag();
        d.layer = static_cast<std::uint32_t>(c.gameObject().layer());
        d.userId = idOf(&c);
        c.staticBody_ = world_.createBody(d);
    }
    // Recording what was just sent lets the next syncStatic return early.
    c.syncedPose_ = pose;
    c.syncedScale_ = scale;
    c.syncedWorldVersion_ = c.transform().worldVersion();
}

// Builds only what is missing and does not move existing objects. Both the step and raycast call
// it, so it costs a single flag test when no collider was added.
void PhysicsSystem::flushStatics() {
    if (!pendingStatic_) return;
    pendingStatic_ = false;
    for (const auto& ref : colliders_) {
        Collider* c = ref.get();
        if (!c || c->attachedRigidbody()) continue;
        if (!world_.exists(c->staticBody_) && !world_.exists(c->trigger_)) buildStatic(*c);
    }
}

// Returns the colliders without a rigid body in registration order, and keeps staticsByObject_ as
// an index into that list, sorted by object index for binary search. Dead references must be
// pruned before the call, as syncToPhysics does, because entries are used without a null check.
const std::vector<Collider*>& PhysicsSystem::staticColliders() {
    // A collider's rigid body is looked up again only after the hierarchy changed; so is this list.
    const std::uint64_t version = engine_.world().structureVersion();
    if (staticCollidersStale_ || version != staticCollidersVersion_) {
        staticColliders_.clear();
        staticsByObject_.clear();
        for (const auto& ref : colliders_) {
            Collider* c = ref.get();
            if (c->attachedRigidbody()) continue;
            staticsByObject_.push_back({c->gameObject().handleId(), static_cast<std::uint32_t>(staticColliders_.size())});
            staticColliders_.push_back(c);
        }
        std::stable_sort(staticsByObject_.begin(), staticsByObject_.end(),
                         [](const StaticEntry& a, const StaticEntry& b) { return a.object.index < b.object.index; });
        staticCollidersVersion_ = version;
        staticCollidersStale_ = false;
        // The list may now hold colliders whose moves were not followed while they were not in it,
        // so the next sync visits all of them.
        syncAllStatics_ = true;
    }
    return staticColliders_;
}

void PhysicsSystem::syncStatic(Collider& c) {
    const bool hasBody = world_.exists(c.staticBody_) || world_.exists(c.trigger_);
    // An unchanged world matrix is an unmoved collider: nothing to compare or send.
    const std::uint32_t version = c.transform().worldVersion();
    if (hasBody && version == c.syncedWorldVersion_) return;
    const vec3 scale = c.transform().lossyScale();
    // The scale is baked into the shape, so a change of scale needs a rebuild, while a change of
    // pose can be sent to the existing object.
    if (!hasBody || glm::any(glm::greaterThan(glm::abs(scale - c.syncedScale_), vec3(1e-5f)))) {
        buildStatic(c);
        return;
    }
    c.syncedWorldVersion_ = version;
    const Pose now = poseOf(c.transform());
    // syncedPose_ stays at the last pose sent, so tiny moves add up instead of being lost. With
    // steps of 0.000004 along one axis, the first two stay under the 0.00001 tolerance and the
    // third, at 0.000012, is sent.
    if (samePose(now, c.syncedPose_)) return;
    if (world_.exists(c.staticBody_)) world_.setPose(c.staticBody_, now);
    if (world_.exists(c.trigger_)) world_.setTriggerPose(c.trigger_, now);
    c.syncedPose_ = now;
}

void PhysicsSystem::syncStatics() {
    // Comes before the test of syncAllStatics_, because rebuilding the list sets that flag.
    const std::vector<Collider*>& statics = staticColliders();
    // Taken even when a full visit follows, so the notes do not wait for a later pass. A false
    // result also leads to the full visit.
    const bool noted = moves_.take(moved_);
    if (syncAllStatics_ || !noted) {
        syncAllStatics_ = false;
        for (Collider* c : statics) syncStatic(*c);
        return;
    }
    // Only the colliders of objects that moved, in the order a visit of all would take them.
    movedStatics_.clear();
    for (const HandleId object : moved_) {
        auto it = std::lower_bound(staticsByObject_.begin(), staticsByObject_.end(), object.index,
                                   [](const StaticEntry& e, std::uint32_t index) { return e.object.index < index; });
        // The search matches the slot index only. Comparing the whole handle then rejects an
        // object of another generation in the same slot, and the loop collects several colliders
        // on one object.
        for (; it != staticsByObject_.end() && it->object.index == object.index; ++it)
            if (it->object == object) movedStatics_.push_back(it->at);
    }
    if (movedStatics_.empty()) return;
    // An object may be noted more than once: positions 5, 2, 5 become 2, 5, so each collider is
    // synced once and in list order.
    std::sort(movedStatics_.begin(), movedStatics_.end());
    movedStatics_.erase(std::unique(movedStatics_.begin(), movedStatics_.end()), movedStatics_.end());
    for (const std::uint32_t at : movedStatics_) syncStatic(*statics[at]);
}

// Brings the world up to date with the scene before a step. The order matters: dead colliders are
// pruned before the static list is used, and bodies are built before wheels and joints that may
// depend on them.
void PhysicsSystem::syncToPhysics() {
    // A collider goes away with a change of structure; only then can one have gone unannounced.
    const std::uint64_t structure = engine_.world().structureVersion();
    if (structure != prunedAt_) {
        if (std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; }) > 0) staticCollidersStale_ = true;
        prunedAt_ = structure;
    }
    flushStatics();
    std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return !r; });
    for (const auto& ref : bodies_) {
        Rigidbody* rb = ref.get();
        // An inactive body is passed over with its dirty flag intact, so it is built once it is
        // active again.
        if (!rb->isActiveAndEnabled()) continue;
        if (rb->dirty_) rb->build();
        if (!world_.exists(rb->body_)) continue;
        const std::uint32_t version = rb->transform().worldVersion();
        // The version counts only while syncedVersionKept_ is set. After physics has written the
        // transform the flag is off, and the poses themselves are compared.
        if (rb->syncedVersionKept_ && version == rb->syncedVersion_) continue;
        const Pose now = poseOf(rb->transform());
        if (!samePose(now, rb->syncedPose_)) {
            // Moved by game code (or by its parent, for a kinematic body riding along).
            world_.setPose(rb->body_, now);
            rb->syncedPose_ = now;
        }
        rb->syncedVersion_ = version;
        rb->syncedVersionKept_ = true;
    }
    // Static colliders follow their objects (tiles move with the world shift).
    syncStatics();
    // A wheel is attached again only after its body or the hierarchy changed.
    const std::uint64_t bodies = world_.bodiesVersion();
    // The body version is read after bodies and statics were synced, so bodies replaced earlier in
    // this pass are noticed now and not a step later.
    if (wheelsChanged_ || structure != wheelsAttachedAt_ || bodies != wheelsBodiesAt_) {
        for (const auto& ref : wheels_) {
            if (WheelCollider* w = ref.get(); w && w->isActiveAndEnabled()) w->ensureAttached();
        }
        wheelsChanged_ = false;
        wheelsAttachedAt_ = structure;
        wheelsBodiesAt_ = bodies;
    }
    for (const auto& ref : joints_) {
        if (BallJoint* j = ref.get(); j && j->isActiveAndEnabled()) j->refresh();
    }
}

// Writes simulated poses into the transforms. Kinematic bodies are left out because their
// transform drives the body and not the reverse.
void PhysicsSystem::syncFromPhysics(bool interpolated) {
    for (const auto& ref : bodies_) {
        Rigidbody* rb = ref.get();
        if (!rb || !rb->isActiveAndEnabled() || rb->kinematic_ || !world_.exists(rb->body_)) continue;
        const Pose p = interpolated ? world_.renderPose(rb->body_) : world_.pose(rb->body_);
        rb->transform().setPosition(p.position);
        rb->transform().setRotation(p.rotation);
        // Read back from the transform rather than copied from p, so the next syncToPhysics
        // compares against exactly what it will read, rounding included, and does not send the
        // pose back as a move.
        rb->syncedPose_ = poseOf(rb->transform());
        rb->syncedVersionKept_ = false;
    }
}

void PhysicsSystem::physicsStep(float dt) {
    CostScope cost(CostKind::Physics);
    if (std::abs(world_.fixedStep() - dt) > 1e-7f) world_.setFixedStep(dt);
    syncToPhysics();
    world_.step();
    syncFromPhysics(false);
    // Runs after the transforms are written, so handlers see the poses of the step that caused the
    // events.
    dispatchEvents();
}

void PhysicsSystem::render() {
    // Interpolated bodies are drawn between their last two steps.
    for (const auto& ref : bodies_) {
        Rigidbody* rb = ref.get();
        if (!rb || rb->interpolation != Interpolation::Interpolate || rb->kinematic_ || !world_.exists(rb->body_)) continue;
        const Pose p = world_.renderPose(rb->body_);
        rb->transform().setPosition(p.position);
        rb->transform().setRotation(p.rotation);
        // Marks the drawn pose as already synced. Otherwise the next syncToPhysics would take it
        // for a move by game code and pull the body back from its simulated pose.
        rb->syncedPose_ = poseOf(rb->transform());
        rb->syncedVersionKept_ = false;
    }
}

// As representative(), with the kind of object the id names looked up once.
Collider* PhysicsSystem::reportedCollider(std::uint64_t id) {
    Object* o = fromId(id);
    if (!o) return nullptr;
    // Slots are shared by objects whose indices have the same remainder. A different id simply
    // overwrites the slot, and since the id includes the generation, a reused index is looked up
    // afresh.
    ReporterSlot& slot = reporters_[(id >> 32) % reporters_.size()];
    if (!slot.known || slot.id != id) {
        const Reporter kind = dynamic_cast<Collider*>(o)    ? Reporter::Collider
                              : dynamic_cast<Rigidbody*>(o) ? Reporter::Rigidbody
                                                            : Reporter::Neither;
        slot = {id, kind, true};
    }
    switch (slot.kind) {
        // The static casts rest on the dynamic casts that filled the slot; an object's type cannot
        // change while its id stays the same.
        case Reporter::Collider: return static_cast<Collider*>(o);
        case Reporter::Rigidbody: return static_cast<Rigidbody*>(o)->representative(bodyColliders_);
        case Reporter::Neither: break;
    }
    return nullptr;
}

void PhysicsSystem::dispatchEvents() {
    CostScope cost(CostKind::Triggers);
    world_.drainTriggerEvents(triggerEvents_);
    for (const TriggerEvent& e : triggerEvents_) {
        Collider* trigger = reportedCollider(e.triggerUserId);
        Collider* other = reportedCollider(e.otherUserId);
        // If either side no longer resolves to a collider, neither is told, and this holds for
        // Exit as well.
        if (!trigger || !other) continue;
        // Handlers of the first delivery may destroy either collider, so both references are
        // checked before the second.
        Ref<Collider> triggerRef(trigger);
        Ref<Collider> otherRef(other);
        auto deliver = [&](Collider* to, Collider* about) {
            // The phase is passed as a number so that components idle for it are skipped.
            notifyObjects(handlers_, to, static_cast<int>(e.phase), [&](Component& comp) {
                switch (e.phase) {
                    case OverlapPhase::Enter: comp.onTriggerEnter(*about); break;
                    case OverlapPhase::Stay: comp.onTriggerStay(*about); break;
                    case OverlapPhase::Exit: comp.onTriggerExit(*about); break;
                }
            });
        };
        deliver(trigger, other);
        if (triggerRef && otherRef) deliver(otherRef.get(), triggerRef.get());
    }
    world_.drainContactEvents(contactEvents_);
    for (const ContactEvent& e : contactEvents_) {
        Collider* ca = reportedCollider(e.userIdA);
        Collider* cb = reportedCollider(e.userIdB);
        if (!ca || !cb) continue;
        auto collisionAbout = [&](Collider* about, const vec3& relative) {
            Collision c;
            c.collider = about;
            c.rigidbody = about->attachedRigidbody();
            c.gameObject = &about->gameObject();
            c.relativeVelocity = relative;
            c.point = e.point;
            c.normal = e.normal;
            return c;
        };
        // Both reports are filled in before any handler runs, while both colliders are known to
        // exist.
        const Collision forA = collisionAbout(cb, e.relativeVelocity);
        // Each side gets the velocity from its own view: (0, -5, 0) for A becomes (0, 5, 0) for B.
        const Collision forB = collisionAbout(ca, -e.relativeVelocity);
        Ref<Collider> refB(cb);
        // With -1 the idle filter is off, as it covers trigger phases only.
        notifyObjects(handlers_, ca, -1, [&](Component& comp) {
            switch (e.phase) {
                case OverlapPhase::Enter: comp.onCollisionEnter(forA); break;
                case OverlapPhase::Stay: comp.onCollisionStay(forA); break;
                case OverlapPhase::Exit: comp.onCollisionExit(forA); break;
            }
        });
        if (!refB) continue;
        notifyObjects(handlers_, cb, -1, [&](Component& comp) {
            switch (e.phase) {
                case OverlapPhase::Enter: comp.onCollisionEnter(forB); break;
                case OverlapPhase::Stay: comp.onCollisionStay(forB); break;
                case OverlapPhase::Exit: comp.onCollisionExit(forB); break;
            }
        });
    }
}

// Colliders added since the last step can be hit, because missing statics are built first; this is
// why constness is cast away. Moved objects and dirty rigid bodies still wait for syncToPhysics.
std::optional<SceneRaycastHit> PhysicsSystem::raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                                      std::uint32_t layerMask, bool hitTriggers) const {
    const_cast<PhysicsSystem*>(this)->flushStatics();
    auto hit = world_.raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!hit) return std::nullopt;
    SceneRaycastHit out;
    Object* o = fromId(hit->userId);
    out.collider = representative(o, bodyColliders_);
    // A rigid body without a representative collider is still reported, with a null collider. If
    // the id resolves to nothing, all three pointers are null but point, normal and distance are
    // filled in.
    out.rigidbody = out.collider ? out.collider->attachedRigidbody() : dynamic_cast<Rigidbody*>(o);
    out.gameObject = out.collider ? &out.collider->gameObject() : (out.rigidbody ? &out.rigidbody->gameObject() : nullptr);
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    return out;
}

}  // namespace engine
