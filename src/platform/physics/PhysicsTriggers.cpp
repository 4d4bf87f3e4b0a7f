/*
 * Finds what trigger volumes overlap and which bodies touch, and turns the difference from the
 * previous pass into enter, stay and exit events. Creating, updating, destroying or enabling a
 * trigger marks the static state as changed, while moving an unattached one only lists it as
 * moved. updateTriggers then places the triggers, tests all of them or reuses the kept static
 * pairs, and compares the sorted result with the last one. updateContacts does the same with
 * Bullet's contact manifolds. Events pile up until the drain calls take them. The resting
 * triggers' proxies are spliced through the broadphase's stage lists as one run, which has to be
 * dissolved before a trigger in it is placed again or removed.
 */
#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/core/FrameCosts.h"
#include "platform/core/Log.h"
#include "platform/physics/BroadphaseStage.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Body and trigger slots are numbered separately, so this bit keeps body 5 and trigger 5 apart in
// a key.
constexpr std::uint64_t kOtherIsTrigger = 1ull << 32;
// More static triggers moved between two steps than this are found again by the full test.
constexpr std::size_t kMovedStaticsAtMost = 8;

// Bits 33 and up hold the trigger's slot, bit 32 the kind of the other side, the low 32 bits its
// slot. Trigger 3 with trigger 5 gives 3 * 2^33 + 2^32 + 5 = 30064771077; with body 5 it gives
// 25769803781. Sorting by key therefore groups pairs by trigger, bodies before triggers.
std::uint64_t pairKey(std::uint32_t trigger, bool otherIsTrigger, std::uint32_t other) {
    return (static_cast<std::uint64_t>(trigger) << 33) | (otherIsTrigger ? kOtherIsTrigger : 0) | other;
}

// Collects what one trigger overlaps; filtering happens before the narrow phase.
struct TriggerOverlapCallback : btCollisionWorld::ContactResultCallback {
    PhysicsWorld::Impl& w;
    std::uint32_t self;
    const TriggerRecord& trigger;

    TriggerOverlapCallback(PhysicsWorld::Impl& world, std::uint32_t index, const TriggerRecord& t)
        : w(world), self(index), trigger(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return triggerNotices(w, self, trigger, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    // Called for each contact point, so one overlap can be recorded several times; diffPairs drops
    // the repeats.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance is a gap between the shapes; exactly touching, at 0, still counts as
        // an overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may hand the trigger over as either side, so the other object is found by
        // comparing pointers.
        const btCollisionObject* other = a->getCollisionObject() == trigger.object.get() ? b->getCollisionObject()
                                                                                          : a->getCollisionObject();
        recordTriggerPair(w, self, other);
        return 0;
    }
};

bool samePoseBits(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

btTransform transformOf(const Pose& p) { return btTransform(toBt(glm::normalize(p.rotation)), toBt(p.position)); }

// Where a trigger stands now: its own pose, or its pose on the body it rides. False when its body is gone.
bool triggerTransform(const PhysicsWorld::Impl& w, const TriggerRecord& t, btTransform& out) {
    if (!t.attachedTo) {
        out = transformOf(t.pose);
        return true;
    }
    const BodyRecord* b = w.bodies.get(t.attachedTo);
    if (!b) return false;
    out = transformOf(PhysicsWorld::Impl::poseOf(*b) * t.pose);
    return true;
}

// The box goes to two places: the broadphase, and bounds, which refreshMovedStatics checks before
// it runs a pair test.
void moveTrigger(PhysicsWorld::Impl& w, TriggerRecord& t, const btTransform& at) {
    t.object->setWorldTransform(at);
    btVector3 lo, hi;
    t.object->getCollisionShape()->getAabb(at, lo, hi);
    t.bounds = btDbvtVolume::FromMM(lo, hi);
    w.world->placeTrigger(t.object.get(), lo, hi);
}

// Placing relinks the proxy in the stage lists, so the run of resting triggers is dissolved while
// its links are still whole. Clearing placedValid makes placeTriggers work out a riding trigger's
// place afresh. If the body is gone the trigger stays where it was.
void placeTrigger(PhysicsWorld::Impl& w, TriggerRecord& t) {
    w.dissolveRestingRun();
    t.placedValid = false;
    btTransform at;
    if (triggerTransform(w, t, at)) moveTrigger(w, t, at);
}

// Restages an object whose box has not moved, where the broadphase holds it.
bool stageAgain(btDbvtBroadphase& bp, btCollisionObject& o) {
    auto* p = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    // STAGECOUNT marks a proxy that has settled into the broadphase's fixed set. Relinking is not
    // enough for that one, so the caller has to place it in full.
    if (!p || p->stage == btDbvtBroadphase::STAGECOUNT || o.getActivationState() == DISABLE_SIMULATION) return false;
    moveToCurrentStage(bp, *p);
    return true;
}

// With stayOnEnter a new pair also reports "stay" in the step it enters (a probe that waits one
// step counts it).
template <class Pair, class Emit>
void diffPairs(std::vector<Pair>& before, std::vector<Pair>& now, bool stayOnEnter, Emit emit) {
    // Merges two lists in key order. With before {2, 5} and now {5, 5, 7}, the repeat goes and the
    // calls are Exit for 2, Stay for 5 and Enter for 7. An exit carries the info stored when the
    // pair was last seen, the other phases carry this pass's info.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end(), [](const Pair& a, const Pair& b) { return a.key == b.key; }),
              now.end());
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
            emit(before[i].info, OverlapPhase::Exit);
            ++i;
        } else if (i == before.size() || now[j].key < before[i].key) {
            emit(now[j].info, OverlapPhase::Enter);
            if (stayOnEnter) emit(now[j].info, OverlapPhase::Stay);
            ++j;
        } else {
            emit(now[j].info, OverlapPhase::Stay);
            ++i;
            ++j;
        }
    }
    // The sorted list becomes the next call's before, which is why before needs no sort of its
    // own.
    before.swap(now);
    now.clear();
}

}  // namespace

// The slot number means nothing until the kind in user index 2 says which store it belongs to. The
// trigger's own enabled flag is not checked here; the callers skip disabled triggers before they
// start a query.
bool triggerNotices(const PhysicsWorld::Impl& w, std::uint32_t self, const TriggerRecord& trigger,
                    const btCollisionObject* o) {
    const auto index = static_cast<std::uint32_t>(o->getUserIndex());
    if (static_cast<ObjectKind>(o->getUserIndex2()) == ObjectKind::Trigger) {
        if (index == self) return false;
        const TriggerRecord* other = w.triggers.atIndex(index);
        if (!other || !other->enabled) return false;
        // Two sensors riding the same body do not report each other.
        if (trigger.attachedTo && other->attachedTo == trigger.attachedTo) return false;
        return w.layersCollide(trigger.layer, other->layer);
    }
    const BodyRecord* b = w.bodies.atIndex(index);
    if (!b) return false;
    if (b->groundPlane && !trigger.detectsGroundPlane) return false;
    if (trigger.attachedTo.index == index) return false;  // a body never triggers its own sensors
    return w.layersCollide(trigger.layer, b->layer);
}

// Both slots must be live, as their records are read without a check. When two triggers meet, the
// smaller slot goes first: 7 finding 4 and 4 finding 7 give the same key, and diffPairs keeps one.
// The event's trigger may thus be the other one, not self. The phase is filled in when the pairs
// are compared.
void recordTriggerPair(PhysicsWorld::Impl& w, std::uint32_t self, const btCollisionObject* other) {
    const auto index = static_cast<std::uint32_t>(other->getUserIndex());
    const bool isTrigger = static_cast<ObjectKind>(other->getUserIndex2()) == ObjectKind::Trigger;
    TriggerPair pair;
    std::uint32_t first = self, second = index;
    if (isTrigger && second < first) std::swap(first, second);
    pair.key = pairKey(first, isTrigger, second);
    TriggerEvent& e = pair.info;
    e.trigger = w.triggers.handleAt(first);
    e.triggerUserId = w.triggers.atIndex(first)->userId;
    e.otherIsTrigger = isTrigger;
    if (isTrigger) {
        e.otherTrigger = w.triggers.handleAt(second);
        e.otherUserId = w.triggers.atIndex(second)->userId;
    } else {
        e.otherBody = w.bodies.handleAt(second);
        e.otherUserId = w.bodies.atIndex(second)->userId;
    }
    w.triggerPairsNow.push_back(pair);
}

namespace {

// The Bullet shape and the settings of a trigger, from its description.
void describeTrigger(PhysicsWorld::Impl& w, TriggerRecord& rec, const TriggerDesc& d, BodyHandle& attachedTo) {
    // A shape that comes out concave is replaced by a box, and a missing body clears the caller's
    // handle too, after which the pose counts as a world pose. The enabled flag is not touched, so
    // an update keeps it.
    bool concave = false;
    rec.shapes = ShapeStore{};
    buildShapes(rec.shapes, {d.collider}, glm::vec3(0.0f), concave);
    if (concave) {
        Log::error("physics: trigger '" + d.tag + "' uses a triangle mesh; triggers need a convex shape, using a box");
        rec.shapes = ShapeStore{};
        buildShapes(rec.shapes, {CollisionShape::box(glm::vec3(0.5f))}, glm::vec3(0.0f), concave);
    }
    if (attachedTo && !w.bodies.get(attachedTo)) {
        Log::error("physics: trigger '" + d.tag + "' attached to a body that does not exist; left in the world");
        attachedTo = {};
    }
    rec.attachedTo = attachedTo;
    rec.pose = d.pose;
    rec.tag = w.intern(d.tag);
    // Keeps the layer in 0 to 31: 33 becomes 1.
    rec.layer = d.layer & 31u;
    rec.userId = d.userId;
    rec.detectsGroundPlane = d.detectsGroundPlane;
}

// The slot, kind and layer are written before the object enters the world, because the overlap
// filters identify an object by these indices alone.
void addTriggerObject(PhysicsWorld::Impl& w, TriggerRecord& t, TriggerHandle h) {
    t.object->setCollisionShape(t.shapes.root.get());
    t.object->setUserIndex(static_cast<int>(h.index));
    t.object->setUserIndex2(static_cast<int>(ObjectKind::Trigger));
    t.object->setUserIndex3(static_cast<int>(t.layer));
    w.world->addTrigger(t.object.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    placeTrigger(w, t);
}

}  // namespace

TriggerHandle PhysicsWorld::createTrigger(const TriggerDesc& d, BodyHandle attachedTo) {
    Impl& w = *impl_;
    TriggerRecord rec;
    describeTrigger(w, rec, d, attachedTo);
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    rec.object->setActivationState(DISABLE_DEACTIVATION);
    // The record is stored first because the object needs the slot number. The Bullet object lives
    // on the heap, so moving the record does not change its address.
    const TriggerHandle h = w.triggers.add(std::move(rec));
    addTriggerObject(w, *w.triggers.get(h), h);
    w.staticsChanged();
    return h;
}

// The object leaves the world before its shape is freed and returns with the new one. Current
// pairs are not forgotten: an overlap that survives the update goes on as Stay, and one that ends
// reports its exit with the old user id.
void PhysicsWorld::updateTrigger(TriggerHandle h, const TriggerDesc& d, BodyHandle attachedTo) {
    Impl& w = *impl_;
    TriggerRecord* t = w.triggers.get(h);
    if (!t) return;
    w.staticsChanged();
    w.dissolveRestingRun();
    w.world->removeTrigger(t->object.get());
    describeTrigger(w, *t, d, attachedTo);
    addTriggerObject(w, *t, h);
}

void PhysicsWorld::destroyTrigger(TriggerHandle h) {
    Impl& w = *impl_;
    TriggerRecord* t = w.triggers.get(h);
    if (!t) return;
    w.staticsChanged();
    // Exits are queued while the handle still names this trigger, and the run is dissolved before
    // removal cuts the proxy out of its list.
    w.forgetTrigger(h);
    w.dissolveRestingRun();
    w.world->removeTrigger(t->object.get());
    w.triggers.remove(h);
}

bool PhysicsWorld::exists(TriggerHandle h) const { return impl_->triggers.get(h) != nullptr; }

// The object stays in the broadphase. The change forces the full test, which skips disabled
// triggers, so their pairs end as exits at the next updateTriggers.
void PhysicsWorld::setTriggerEnabled(TriggerHandle h, bool enabled) {
    TriggerRecord* t = impl_->triggers.get(h);
    if (!t || t->enabled == enabled) return;
    t->enabled = enabled;
    impl_->staticsChanged();
}

void PhysicsWorld::setTriggerPose(TriggerHandle h, const Pose& p) {
    if (TriggerRecord* t = impl_->triggers.get(h)) {
        // The same pose sent again changes nothing the kept pairs depend on.
        const bool moved = !t->attachedTo && !samePoseBits(t->pose, p);
        // For an attached trigger this pose is relative to its body. Its pairs are not among the
        // kept static ones, so moved is false for it and nothing needs refreshing.
        t->pose = p;
        placeTrigger(*impl_, *t);
        if (moved) impl_->staticTriggerMoved(h.index);
    }
}

std::uint64_t PhysicsWorld::userId(TriggerHandle h) const {
    const TriggerRecord* t = impl_->triggers.get(h);
    return t ? t->userId : 0;
}

// Whatever out held is discarded. The swap leaves its emptied storage behind for the next events,
// so buffers are reused between calls.
void PhysicsWorld::drainTriggerEvents(std::vector<TriggerEvent>& out) {
    out.clear();
    out.swap(impl_->triggerEvents);
}

void PhysicsWorld::drainContactEvents(std::vector<ContactEvent>& out) {
    out.clear();
    out.swap(impl_->contactEvents);
}

void PhysicsWorld::Impl::updateTriggers() {
    CostScope cost(CostKind::Triggers);
    triggerPairsNow.clear();
    if (staticPairsVersion != staticVersion) listMovers();
    // Placement comes before either kind of test, since both read the triggers' transforms and
    // boxes.
    placeTriggers();
    if (staticPairsVersion != staticVersion) {
        testAllTriggers();
    } else {
        // Has to run before the kept pairs are copied in, as it borrows triggerPairsNow for its
        // answers and empties it afterwards.
        if (!movedStatics.empty()) refreshMovedStatics();
        triggerPairsNow.insert(triggerPairsNow.end(), staticTriggerPairs.begin(), staticTriggerPairs.end());
        testMovers();
    }
    // The event is taken by value, so setting the phase leaves the stored pair unchanged.
    diffPairs(triggerPairs, triggerPairsNow, true, [this](TriggerEvent e, OverlapPhase phase) {
        e.phase = phase;
        triggerEvents.push_back(e);
    });
}

void PhysicsWorld::Impl::updateContacts() {
    contactPairsNow.clear();
    const int n = dispatcher->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        const btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* oa = man->getBody0();
        const btCollisionObject* ob = man->getBody1();
        if (static_cast<ObjectKind>(oa->getUserIndex2()) != ObjectKind::Body ||
            static_cast<ObjectKind>(ob->getUserIndex2()) != ObjectKind::Body)
            continue;
        int best = -1;
        // Points up to 0.02 apart still count as contact. From distances 0.03, 0.01 and -0.005 the
        // last is chosen; if all lie above 0.02 the pair is left out and an earlier contact ends
        // as an exit.
        float deepest = 0.02f;
        for (int p = 0; p < man->getNumContacts(); ++p) {
            const float d = man->getContactPoint(p).getDistance();
            if (d <= deepest) {
                deepest = d;
                best = p;
            }
        }
        if (best < 0) continue;
        auto ia = static_cast<std::uint32_t>(oa->getUserIndex());
        auto ib = static_cast<std::uint32_t>(ob->getUserIndex());
        const btManifoldPoint& cp = man->getContactPoint(best);
        glm::vec3 normal = toGlm(cp.m_normalWorldOnB);
        // The lower slot becomes a, so a pair keeps its key whichever way Bullet orders it.
        // Bullet's normal points from its second body to its first; turning it with the swap keeps
        // it pointing from e.b to e.a.
        if (ib < ia) {
            std::swap(ia, ib);
            normal = -normal;
        }
        const BodyRecord* a = bodies.atIndex(ia);
        const BodyRecord* b = bodies.atIndex(ib);
        if (!a || !b) continue;
        ContactPair pair;
        pair.key = (static_cast<std::uint64_t>(ia) << 32) | ib;
        ContactEvent& e = pair.info;
        e.a = bodies.handleAt(ia);
        e.b = bodies.handleAt(ib);
        e.userIdA = a->userId;
        e.userIdB = b->userId;
        e.point = toGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
        e.normal = normal;
        // Velocity of the body at the contact point: linear part plus spin crossed with the arm
        // from the centre of mass, taken from the values saved before the step. Static bodies
        // count as still.
        auto velocityAt = [&e](const BodyRecord* r) {
            if (r->isStatic) return glm::vec3(0.0f);
            return r->preStepVelocity + glm::cross(r->preStepAngular, e.point - r->preStepCom);
        };
        // Motion of a as seen from b. If a falls at (0, -3, 0) without spin onto a static b, this
        // is (0, -3, 0); with the slots the other way round it is (0, 3, 0).
        e.relativeVelocity = velocityAt(a) - velocityAt(b);
        contactPairsNow.push_back(pair);
    }
    diffPairs(contactPairs, contactPairsNow, false, [this](ContactEvent e, OverlapPhase phase) {
        e.phase = phase;
        contactEvents.push_back(e);
    });
}

// Something static changed: every trigger asks the broadphase, and the pairs of static triggers
// with static things are kept for the steps until the next change.
void PhysicsWorld::Impl::testAllTriggers() {
    for (std::uint32_t i = 0; i < triggers.capacity(); ++i) {
        TriggerRecord* t = triggers.atIndex(i);
        if (!t || !t->enabled) continue;
        TriggerOverlapCallback cb(*this, i, *t);
        world->contactTest(t->object.get(), cb);
    }
    staticTriggerPairs.clear();
    for (const TriggerPair& p : triggerPairsNow)
        if (isStaticPair(p)) staticTriggerPairs.push_back(p);
    // From here on the kept pairs count as current. Triggers listed as moved were just tested at
    // their new places, so that list can go.
    staticPairsVersion = staticVersion;
    movedStatics.clear();
}

// Takes the slots back out of the key: 30064771077 gives 3 and 5. A pair is static when neither
// side rides a body and a body on the other side is static. Both slots must still be live.
bool PhysicsWorld::Impl::isStaticPair(const TriggerPair& p) const {
    const auto first = static_cast<std::uint32_t>(p.key >> 33);
    const auto second = static_cast<std::uint32_t>(p.key & 0xffffffffu);
    if (triggers.atIndex(first)->attachedTo) return false;
    if (p.info.otherIsTrigger) return !triggers.atIndex(second)->attachedTo;
    return bodies.atIndex(second)->isStatic;
}

// A few static triggers moved (a volume that follows something): only their kept pairs are
// found again, by the same queries the full test runs, theirs and the other static triggers'.
void PhysicsWorld::Impl::staticTriggerMoved(std::uint32_t index) {
    // A trigger moved twice is listed once; the ninth different one switches to the full test.
    if (std::find(movedStatics.begin(), movedStatics.end(), index) != movedStatics.end()) return;
    movedStatics.push_back(index);
    // Many at once (a world shift): the full test is the cheaper one.
    if (movedStatics.size() > kMovedStaticsAtMost) staticsChanged();
}

namespace {

// The enabled static triggers whose broadphase boxes touch a box.
struct StaticTriggersIn : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& w;
    std::vector<std::uint32_t>& out;
    StaticTriggersIn(const PhysicsWorld::Impl& world, std::vector<std::uint32_t>& found) : w(world), out(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (static_cast<ObjectKind>(o->getUserIndex2()) != ObjectKind::Trigger) return true;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        const TriggerRecord* t = w.triggers.atIndex(index);
        // Riding triggers are left out because their pairs are not kept.
        if (t && t->enabled && !t->attachedTo) out.push_back(index);
        return true;
    }
};

}  // namespace

// First drops the kept pairs of the moved triggers, then asks again from both sides, as the full
// test does. A pair found from both sides gets one key, so the repeat is harmless.
void PhysicsWorld::Impl::refreshMovedStatics() {
    const auto involves = [this](const TriggerPair& p) {
        const auto first = static_cast<std::uint32_t>(p.key >> 33);
        const auto second = static_cast<std::uint32_t>(p.key & 0xffffffffu);
        for (std::uint32_t i : movedStatics)
            if (first == i || (p.info.otherIsTrigger && second == i)) return true;
        return false;
    };
    std::erase_if(staticTriggerPairs, involves);
    // triggerPairsNow is empty until the kept pairs go in: it takes the answers meanwhile.
    for (std::uint32_t i : movedStatics) {
        TriggerRecord* s = triggers.atIndex(i);
        // Its old pairs are already erased, so a trigger that is gone, attached or disabled simply
        // ends up with none.
        if (!s || s->attachedTo || !s->enabled) continue;
        TriggerOverlapCallback own(*this, i, *s);
        world->contactTest(s->object.get(), own);
        const auto* proxy = static_cast<const btDbvtProxy*>(s->object->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) continue;
        const btDbvtVolume box = proxy->leaf->volume;
        nearbyTriggers.clear();
        StaticTriggersIn in(*this, nearbyTriggers);
        broadphase->aabbTest(box.Mins(), box.Maxs(), in);
        for (std::uint32_t j : nearbyTriggers) {
            TriggerRecord& t = *triggers.atIndex(j);
            if (j == i || !Intersect(box, t.bounds)) continue;
            TriggerOverlapCallback theirs(*this, j, t);
            // contactPairTest does not consult the callback's filter, so it is asked here by hand.
            if (theirs.needsCollision(s->object->getBroadphaseHandle()))
                world->contactPairTest(t.object.get(), s->object.get(), theirs);
        }
        // Movers whose neighbours were gathered before it came near learn of it.
        for (Mover& m : movers) {
            // Movers whose neighbours were gathered at another static version are passed over, as
            // are those whose room the box does not reach.
            if (m.gatheredAt != staticVersion || !Intersect(m.room, box)) continue;
            const auto known = [&](const Mover::Near& n) { return n.object == s->object.get(); };
            if (std::any_of(m.near.begin(), m.near.end(), known)) continue;
            addNear(m, s->object.get(), i);
        }
    }
    // The trigger's own query also finds moving bodies and riding triggers; those answers are
    // dropped here and left to testMovers.
    for (const TriggerPair& p : triggerPairsNow)
        if (isStaticPair(p)) staticTriggerPairs.push_back(p);
    triggerPairsNow.clear();
    movedStatics.clear();
}

// Staged one by one in slot order, the resting triggers end up leading the current list, last
// first; moved as one run the list comes out the same.
void PhysicsWorld::Impl::stageRestingTriggers() {
    btDbvtBroadphase& bp = *broadphase;
    StagedRun& run = restingRun;
    if (run.valid) {
        // Cuts head to tail out of its old list and puts it in front of the current one: X, R3,
        // R2, R1, Y becomes X, Y, and C becomes R3, R2, R1, C. The target root is read after the
        // cut, so this also holds when both are the same list.
        btDbvtProxy*& from = bp.m_stageRoots[run.head->stage];
        btDbvtProxy* before = run.head->links[0];
        btDbvtProxy* after = run.tail->links[1];
        if (before) before->links[1] = after;
        else from = after;
        if (after) after->links[0] = before;
        btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
        run.tail->links[1] = to;
        if (to) to->links[0] = run.tail;
        run.head->links[0] = nullptr;
        // Only the head's stage is kept up to date while the run stands; dissolveRestingRun copies
        // it to the others.
        run.head->stage = bp.m_stageCurrent;
        to = run.head;
        // Counts the move as if the proxies had been updated one by one.
        bp.m_updates_call += run.count;
        return;
    }
    for (std::uint32_t i : restingTriggers)
        if (TriggerRecord* t = triggers.atIndex(i); t && !stageAgain(bp, *t->object)) placeTrigger(*this, *t);
    // The run stands only if every resting trigger is in it (one too big for the broadphase is not).
    btDbvtProxy* p = bp.m_stageRoots[bp.m_stageCurrent];
    // Resting slots 2, 5, 9 must now lead the list as 9, 5, 2. On a mismatch the run stays invalid
    // and the next step stages them singly again.
    btDbvtProxy* tail = nullptr;
    for (auto it = restingTriggers.rbegin(); it != restingTriggers.rend(); ++it) {
        const TriggerRecord* t = triggers.atIndex(*it);
        if (!t || !p || p != t->object->getBroadphaseHandle()) return;
        tail = p;
        p = p->links[1];
    }
    if (!tail) return;
    run.head = bp.m_stageRoots[bp.m_stageCurrent];
    run.tail = tail;
    run.count = static_cast<int>(restingTriggers.size());
    run.valid = true;
}

// Gives the members the head's stage, which they missed while moved as a block. The links are left
// alone, and the walk stops at the tail because other proxies may follow it.
void PhysicsWorld::Impl::dissolveRestingRun() {
    StagedRun& run = restingRun;
    if (!run.valid) return;
    for (btDbvtProxy* p = run.head;; p = p->links[1]) {
        p->stage = run.head->stage;
        if (p == run.tail) break;
    }
    run = StagedRun{};
}

// Every trigger is in the broadphase as if placed this step, so its trees and their pairs come
// out as they would if all were; only riding triggers whose body moved get a new box, in slot
// order, the order the trees see changes in.
void PhysicsWorld::Impl::placeTriggers() {
    stageRestingTriggers();
    // Grows with the body slots; 0 means no pose has been taken yet.
    if (ridePoseStep.size() < bodies.capacity()) {
        ridePoseStep.resize(bodies.capacity(), 0);
        ridePoses.resize(bodies.capacity());
    }
    for (std::uint32_t i : ridingTriggers) {
        TriggerRecord* t = triggers.atIndex(i);
        const BodyRecord* b = t ? bodies.get(t->attachedTo) : nullptr;
        if (!b) continue;
        const btTransform& from = b->rb->getWorldTransform();
        // Neither the body's transform nor its centre of mass has changed since the last
        // placement, so the box still holds and relinking the proxy is enough.
        if (t->placedValid && t->placedCom == b->com && sameBits(from, t->placedFrom) &&
            stageAgain(*broadphase, *t->object))
            continue;
        // Several triggers ride on most bodies: the body's pose is taken once a step.
        const std::uint32_t bi = t->attachedTo.index;
        // Steps plus one, so that step 0 does not match the initial 0 and use a pose that was
        // never filled in.
        if (ridePoseStep[bi] != steps + 1) {
            ridePoses[bi] = poseOf(*b);
            ridePoseStep[bi] = steps + 1;
        }
        const btTransform at = transformOf(ridePoses[bi] * t->pose);
        t->placedFrom = from;
        t->placedCom = b->com;
        t->placedValid = true;
        if (sameBits(at, t->object->getWorldTransform()) && stageAgain(*broadphase, *t->object)) continue;
        // Calls moveTrigger directly: placeTrigger would dissolve the resting run and clear the
        // placedValid just set.
        moveTrigger(*this, *t, at);
    }
}

// A removed body or trigger leaves every pair it was in, reported as an exit.
void PhysicsWorld::Impl::forgetBody(BodyHandle h) {
    // remove_if asks once per pair, so one exit is queued for each, and it keeps the order of the
    // rest, which diffPairs relies on.
    auto it = std::remove_if(triggerPairs.begin(), triggerPairs.end(), [&](const TriggerPair& p) {
        if (p.info.otherIsTrigger || p.info.otherBody != h) return false;
        TriggerEvent e = p.info;
        e.phase = OverlapPhase::Exit;
        triggerEvents.push_back(e);
        return true;
    });
    triggerPairs.erase(it, triggerPairs.end());
    auto ct = std::remove_if(contactPairs.begin(), contactPairs.end(), [&](const ContactPair& p) {
        if (p.info.a != h && p.info.b != h) return false;
        ContactEvent e = p.info;
        e.phase = OverlapPhase::Exit;
        contactEvents.push_back(e);
        return true;
    });
    contactPairs.erase(ct, contactPairs.end());
}

// The trigger can be on either side of a pair, since the smaller slot goes first. The kept static
// pairs are not touched here; destroyTrigger marks the statics changed, so they are built anew.
void PhysicsWorld::Impl::forgetTrigger(TriggerHandle h) {
    auto it = std::remove_if(triggerPairs.begin(), triggerPairs.end(), [&](const TriggerPair& p) {
        if (p.info.trigger != h && !(p.info.otherIsTrigger && p.info.otherTrigger == h)) return false;
        TriggerEvent e = p.info;
        e.phase = OverlapPhase::Exit;
        triggerEvents.push_back(e);
        return true;
    });
    triggerPairs.erase(it, triggerPairs.end());
}

}  // namespace engine
