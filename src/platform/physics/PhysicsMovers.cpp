#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// How far a mover may go from where it gathered its static neighbours, in metres.
constexpr float kRoom = 4.0f;
// A pair's last shape test is forgotten after this many steps without one.
constexpr std::uint64_t kMemoSteps = 128;

bool isTrigger(const btCollisionObject* o) { return static_cast<ObjectKind>(o->getUserIndex2()) == ObjectKind::Trigger; }

// The box the broadphase holds for an object: what its own queries test others against.
const btDbvtVolume* brokerBox(const btCollisionObject* o) {
    const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    return proxy && proxy->leaf ? &proxy->leaf->volume : nullptr;
}

// Static bodies and static triggers in a box.
struct StaticsIn : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& w;
    std::vector<Mover::Near>& out;
    StaticsIn(const PhysicsWorld::Impl& world, std::vector<Mover::Near>& found) : w(world), out(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (isTrigger(o)) {
            const TriggerRecord* t = w.triggers.atIndex(index);
            if (!t || t->attachedTo) return true;
        } else {
            const BodyRecord* b = w.bodies.atIndex(index);
            if (!b || !b->isStatic) return true;
        }
        Mover::Near n;
        n.object = o;
        n.index = index;
        out.push_back(n);
        return true;
    }
};

// Whether a shape test finds the two overlapping, by the rule the pairs are reported by. Like the
// world's pair test it hands each point on and keeps none, so the manifolds stay empty.
struct TouchResult : btManifoldResult {
    bool touching = false;
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (!(depth > 0.0f)) touching = true;
    }
};

// A box where it stands: the shape of most triggers and of many bodies' parts.
struct WorldBox {
    btVector3 centre;
    btMatrix3x3 axes;  // columns
    btVector3 half;
};

// The object's shape as one box, alone or as the only part of a compound, and where it stands.
bool asWorldBox(const btCollisionObject* o, WorldBox& out) {
    const btCollisionShape* shape = o->getCollisionShape();
    btTransform at = o->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() != 1) return false;
        at = at * compound->getChildTransform(0);
        shape = compound->getChildShape(0);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    out.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    out.centre = at.getOrigin();
    out.axes = at.getBasis();
    return true;
}

enum class BoxProof { None, Apart, Touching };

// Whether the box pair test, taking face `k` of `x` as its reference face, keeps a contact point:
// it does when a corner of the incident face of `y` stands inside the reference face, or a corner
// of the reference face inside the incident face, clearly behind the reference face. Near a tie or
// a boundary the answer is no, and the exact test decides.
bool faceKeepsPoint(const WorldBox& x, const WorldBox& y, int k, const btVector3& normal, btScalar slack) {
    const btVector3 between = y.centre - x.centre;
    // The incident face is y's face most against the normal.
    btScalar along[3], across[3];
    for (int i = 0; i < 3; ++i) {
        along[i] = normal.dot(y.axes.getColumn(i));
        across[i] = btFabs(along[i]);
    }
    const int face = across[1] > across[0] ? (across[1] > across[2] ? 1 : 2) : (across[0] > across[2] ? 0 : 2);
    const int e1 = face == 0 ? 1 : 0, e2 = face == 2 ? 1 : 2;
    if (across[face] - across[e1] <= btScalar(1e-3) || across[face] - across[e2] <= btScalar(1e-3)) return false;
    const btVector3 centre =
        between + y.axes.getColumn(face) * (along[face] < 0 ? y.half[face] : -y.half[face]);
    const btVector3 edge1 = y.axes.getColumn(e1) * y.half[e1];
    const btVector3 edge2 = y.axes.getColumn(e2) * y.half[e2];
    const int k1 = k == 0 ? 1 : 0, k2 = k == 2 ? 1 : 2;
    const btVector3 u = x.axes.getColumn(k1), v = x.axes.getColumn(k2);
    const auto behind = [&](const btVector3& p) { return x.half[k] - normal.dot(p) > slack; };
    for (int s1 = -1; s1 <= 1; s1 += 2)
        for (int s2 = -1; s2 <= 1; s2 += 2) {
            const btVector3 p = centre + edge1 * btScalar(s1) + edge2 * btScalar(s2);
            if (btFabs(u.dot(p)) < x.half[k1] - slack && btFabs(v.dot(p)) < x.half[k2] - slack && behind(p)) return true;
        }
    // A corner of the reference face, in the incident face's coordinates (its edges as units).
    const btScalar m11 = u.dot(edge1), m12 = u.dot(edge2), m21 = v.dot(edge1), m22 = v.dot(edge2);
    const btScalar det = m11 * m22 - m12 * m21;
    if (btFabs(det) <= slack * slack) return false;
    const btScalar c1 = u.dot(centre), c2 = v.dot(centre);
    const btScalar room1 = btScalar(1) - slack / y.half[e1], room2 = btScalar(1) - slack / y.half[e2];
    for (int s1 = -1; s1 <= 1; s1 += 2)
        for (int s2 = -1; s2 <= 1; s2 += 2) {
            const btScalar du = btScalar(s1) * x.half[k1] - c1, dv = btScalar(s2) * x.half[k2] - c2;
            const btScalar t1 = (m22 * du - m12 * dv) / det, t2 = (m11 * dv - m21 * du) / det;
            if (btFabs(t1) < room1 && btFabs(t2) < room2 && behind(centre + edge1 * t1 + edge2 * t2)) return true;
        }
    return false;
}

// The reference face's normal points towards y; with the centres level along it either way may be taken.
bool faceKeepsPoint(const WorldBox& x, const WorldBox& y, int k, btScalar slack) {
    const btVector3 axis = x.axes.getColumn(k);
    const btScalar side = axis.dot(y.centre - x.centre);
    if (btFabs(side) > slack) return faceKeepsPoint(x, y, k, side < 0 ? -axis : axis, slack);
    return faceKeepsPoint(x, y, k, axis, slack) && faceKeepsPoint(x, y, k, -axis, slack);
}

// What two boxes prove without the exact test: apart by a clear gap along one of the fifteen
// axes the exact test looks along, or one inside the other with room to spare. With `boxTest`
// (the exact test is the box pair test, `a` its first box) also touching when they overlap
// clearly along all fifteen and each axis that test could pick gives a contact point. Anything
// closer to the boundary than `slack` (far more than the rounding of either test) is left to the
// exact test, so the answer is the one it gives.
BoxProof proveBoxes(const WorldBox& a, const WorldBox& b, bool boxTest) {
    const btMatrix3x3 r = a.axes.transposeTimes(b.axes);  // b's axes in a's frame
    const btVector3 d = a.axes.transpose() * (b.centre - a.centre);
    const btScalar size = a.half.x() + a.half.y() + a.half.z() + b.half.x() + b.half.y() + b.half.z();
    const btScalar slack =
        btScalar(2e-3) + btScalar(1e-4) * size + btScalar(1e-5) * (btFabs(d.x()) + btFabs(d.y()) + btFabs(d.z()));
    btMatrix3x3 ar;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = btFabs(r[i][j]);
    bool overlapping = true;  // clearly, along every axis
    btScalar faceGap[6];
    // a's face axes
    bool bInsideA = true;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = b.half.x() * ar[i][0] + b.half.y() * ar[i][1] + b.half.z() * ar[i][2];
        const btScalar gap = btFabs(d[i]) - (a.half[i] + rb);
        if (gap > slack) return BoxProof::Apart;
        if (gap > -slack) overlapping = false;
        faceGap[i] = gap;
        if (btFabs(d[i]) + rb > a.half[i] - slack) bInsideA = false;
    }
    // b's face axes
    bool aInsideB = true;
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = a.half.x() * ar[0][j] + a.half.y() * ar[1][j] + a.half.z() * ar[2][j];
        const btScalar along = btFabs(d.x() * r[0][j] + d.y() * r[1][j] + d.z() * r[2][j]);
        const btScalar gap = along - (b.half[j] + ra);
        if (gap > slack) return BoxProof::Apart;
        if (gap > -slack) overlapping = false;
        faceGap[3 + j] = gap;
        if (along + ra > b.half[j] - slack) aInsideB = false;
    }
    if (bInsideA || aInsideB) return BoxProof::Touching;
    const btScalar reach = btFabs(d.x()) + btFabs(d.y()) + btFabs(d.z()) + size;
    // the edge pairs' axes (not of unit length: a gap along them is a gap in metres times at most one)
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = a.half[i1] * ar[i2][j] + a.half[i2] * ar[i1][j];
            const btScalar rb = b.half[j1] * ar[i][j2] + b.half[j2] * ar[i][j1];
            const btScalar across = btFabs(d[i2] * r[i1][j] - d[i1] * r[i2][j]);
            const btScalar gap = across - (ra + rb);
            if (gap > slack) return BoxProof::Apart;
            if (!boxTest) continue;
            // The box pair test widens these a little; nearly parallel edges scale the gap, and
            // its rounding, down.
            const btScalar widened = btScalar(1e-5) * (a.half[i1] + a.half[i2] + b.half[j1] + b.half[j2]);
            const btScalar rounding = btScalar(1e-5) * (across + ra + rb) + btScalar(1e-6) * reach + btScalar(1e-6);
            if (gap - widened > -rounding) overlapping = false;
        }
    }
    if (!boxTest || !overlapping) return BoxProof::None;
    // The box pair test takes the axis of least overlap, an edge pair's only when clearly less,
    // and an edge pair always gives a contact point: every face that rounding could make the
    // least must give one.
    const btScalar least = *std::max_element(faceGap, faceGap + 6);
    for (int f = 0; f < 6; ++f) {
        if (faceGap[f] < least - 2 * slack) continue;
        const bool onA = f < 3;
        if (!faceKeepsPoint(onA ? a : b, onA ? b : a, f % 3, slack)) return BoxProof::None;
    }
    return BoxProof::Touching;
}

// What the box pair test reports, by the rule the pairs are reported by.
struct BoxPairTouch : btDiscreteCollisionDetectorInterface::Result {
    bool touching = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (!(depth > 0.0f)) touching = true;
    }
};

const btBoxShape* boxShape(const btCollisionShape* s) {
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(s) : nullptr;
}

// Of a compound of one box and a box, both triggers, the compound: the world's pair test runs the
// box pair test on them with its child first. Triggers never sleep, so that test always gets a
// manifold to run with.
const btCollisionObject* boxPairCompound(const btCollisionObject* a, const btCollisionObject* b) {
    if (!isTrigger(a) || !isTrigger(b) || !a->isActive() || !b->isActive() || gCompoundChildShapePairCallback)
        return nullptr;
    const bool aIsCompound = a->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    const btCollisionObject* c = aIsCompound ? a : b;
    const btCollisionObject* o = aIsCompound ? b : a;
    if (c->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE || !boxShape(o->getCollisionShape()))
        return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(c->getCollisionShape());
    if (compound->getNumChildShapes() != 1 || !boxShape(compound->getChildShape(0))) return nullptr;
    return c;
}

// That test without the compound's machinery: the same steps in the same order with the same
// numbers. The compound's tree culls the other box in the compound's frame, its child's box is
// checked against the other's in the world, and then the box pair test runs.
bool compoundBoxTouches(const btCollisionObject* c, const btCollisionObject* o) {
    const auto* compound = static_cast<const btCompoundShape*>(c->getCollisionShape());
    const btBoxShape* child = boxShape(compound->getChildShape(0));
    const btBoxShape* other = boxShape(o->getCollisionShape());
    const btTransform& cAt = c->getWorldTransform();
    const btTransform& oAt = o->getWorldTransform();
    btVector3 lo, hi;
    if (const btDbvt* tree = compound->getDynamicAabbTree()) {
        const btTransform otherInCompound = cAt.inverse() * oAt;
        other->getAabb(otherInCompound, lo, hi);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        if (!tree->m_root || !Intersect(tree->m_root->volume, bounds)) return false;
    }
    const btTransform childAt = cAt * compound->getChildTransform(0);
    btVector3 otherLo, otherHi;
    child->getAabb(childAt, lo, hi);
    other->getAabb(oAt, otherLo, otherHi);
    if (!TestAabbAgainstAabb2(lo, hi, otherLo, otherHi)) return false;
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = childAt;
    input.m_transformB = oAt;
    BoxPairTouch result;
    btBoxBoxDetector detector(child, other);
    detector.getClosestPoints(input, result, nullptr);
    return result.touching;
}

}  // namespace

void PhysicsWorld::Impl::listMovers() {
    dissolveRestingRun();
    movingBodies.clear();
    movers.clear();
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i)
        if (BodyRecord* b = bodies.atIndex(i); b && !b->isStatic) {
            movingBodies.push_back(i);
            Mover& m = movers.emplace_back();
            m.object = b->rb.get();
            m.index = i;
            m.body = i;
        }
    ridingTriggers.clear();
    restingTriggers.clear();
    for (std::uint32_t i = 0; i < triggers.capacity(); ++i) {
        TriggerRecord* t = triggers.atIndex(i);
        if (!t) continue;
        if (!t->attachedTo) {
            restingTriggers.push_back(i);
            continue;
        }
        ridingTriggers.push_back(i);
        Mover& m = movers.emplace_back();
        m.object = t->object.get();
        m.index = i;
        m.body = t->attachedTo.index;
        m.isTrigger = true;
    }
}

void PhysicsWorld::Impl::gatherNear(Mover& m, const btDbvtVolume& box) {
    m.room = box;
    m.room.Expand(btVector3(kRoom, kRoom, kRoom));
    m.near.clear();
    found.clear();
    StaticsIn in(*this, found);
    broadphase->aabbTest(m.room.Mins(), m.room.Maxs(), in);
    for (const Mover::Near& n : found) addNear(m, n.object, n.index);
    m.gatheredAt = staticVersion;
}

// Keeps a static neighbour with the tests the pair needs, if any.
void PhysicsWorld::Impl::addNear(Mover& m, const btCollisionObject* object, std::uint32_t index) {
    Mover::Near n;
    n.object = object;
    n.index = index;
    const TriggerRecord* self = m.isTrigger ? triggers.atIndex(m.index) : nullptr;
    n.moverTests = self && triggerNotices(*this, m.index, *self, object);
    if (isTrigger(object)) {
        const TriggerRecord& s = *triggers.atIndex(index);
        n.nearTests = s.enabled && triggerNotices(*this, index, s, m.object);
    }
    if (n.moverTests || n.nearTests) m.near.push_back(n);
}

btCollisionAlgorithm* KeptAlgorithm::forPair(btDispatcher& dispatcher, const btCollisionObjectWrapper& a,
                                             const btCollisionObjectWrapper& b) {
    if (algorithm_ && (dispatcher_ != &dispatcher || shapeA_ != a.getCollisionShape() ||
                       shapeB_ != b.getCollisionShape()))
        reset();
    if (!algorithm_) {
        algorithm_ = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        dispatcher_ = &dispatcher;
        shapeA_ = a.getCollisionShape();
        shapeB_ = b.getCollisionShape();
    }
    return algorithm_;
}

void KeptAlgorithm::reset() {
    if (!algorithm_) return;
    algorithm_->~btCollisionAlgorithm();
    dispatcher_->freeCollisionAlgorithm(algorithm_);
    algorithm_ = nullptr;
}

// The world's pair test, on an algorithm kept for the pair instead of one built and torn down
// for each test: the same algorithm, the same query and the same rule for the answer.
bool PhysicsWorld::Impl::shapesTouch(TouchMemo& memo, const btCollisionObject* a, const btCollisionObject* b) {
    if (!pairDispatcher) pairDispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm = memo.algorithm.forPair(*pairDispatcher, wa, wb);
    if (!algorithm) return false;
    TouchResult result(&wa, &wb);
    algorithm->processCollision(&wa, &wb, world->getDispatchInfo(), &result);
    return result.touching;
}

// Two boxes clearly apart or one clearly inside the other need no exact test.
bool PhysicsWorld::Impl::boxesTouch(const btCollisionObject* a, const btCollisionObject* b, TouchMemo& memo) {
    WorldBox boxA, boxB;
    if (asWorldBox(a, boxA) && asWorldBox(b, boxB)) {
        const btCollisionObject* compound = boxPairCompound(a, b);
        const bool aFirst = !compound || compound == a;
        const BoxProof proof = aFirst ? proveBoxes(boxA, boxB, compound) : proveBoxes(boxB, boxA, true);
        if (proof != BoxProof::None) return proof == BoxProof::Touching;
        if (compound) return compoundBoxTouches(compound, compound == a ? b : a);
    }
    return shapesTouch(memo, a, b);
}

// One trigger's shape test against another object; the answer stands while neither moves.
bool PhysicsWorld::Impl::testPair(const btCollisionObject* a, std::uint32_t aIndex, const btCollisionObject* b) {
    const std::uint64_t key = (static_cast<std::uint64_t>(aIndex) << 32) | (isTrigger(b) ? 1ull << 31 : 0ull) |
                              static_cast<std::uint32_t>(b->getUserIndex());
    TouchMemo& memo = touchMemos[key];
    if (memo.usedAt == 0 || !sameBits(memo.a, a->getWorldTransform()) || !sameBits(memo.b, b->getWorldTransform())) {
        memo.touching = boxesTouch(a, b, memo);
        memo.a = a->getWorldTransform();
        memo.b = b->getWorldTransform();
    }
    memo.usedAt = steps + 1;
    if (memo.touching) recordTriggerPair(*this, aIndex, b);
    return memo.touching;
}

// The pairs a riding trigger's own query and a static trigger's query would find of what moves,
// from the same boxes and the same shape tests: a static trigger's exact box against the mover's
// broadphase box, a riding trigger's exact box against everything's broadphase box.
void PhysicsWorld::Impl::testMovers() {
    if (memosVersion != staticVersion) {
        touchMemos.clear();
        memosVersion = staticVersion;
    } else if (steps % kMemoSteps == 0) {
        std::erase_if(touchMemos, [this](const auto& m) { return m.second.usedAt + kMemoSteps < steps; });
    }
    moverSweep.clear();
    for (std::uint32_t i = 0; i < movers.size(); ++i) {
        Mover& m = movers[i];
        const TriggerRecord* self = m.isTrigger ? triggers.atIndex(m.index) : nullptr;
        if (m.isTrigger && (!self || !self->enabled)) continue;
        const btDbvtVolume* box = brokerBox(m.object);
        if (!box || std::isnan(box->Mins().x())) continue;
        if (m.gatheredAt != staticVersion || !m.room.Contain(*box)) gatherNear(m, *box);
        // A pair found from one side is not tested from the other: it is the same pair.
        for (const Mover::Near& n : m.near) {
            bool found = false;
            if (n.moverTests) {
                const btDbvtVolume* other = brokerBox(n.object);
                if (other && Intersect(*other, self->bounds)) found = testPair(m.object, m.index, n.object);
            }
            if (!found && n.nearTests && Intersect(*box, triggers.atIndex(n.index)->bounds))
                testPair(n.object, n.index, m.object);
        }
        moverSweep.emplace_back(box->Mins().x(), i);
    }
    // Movers among themselves: a sweep along x over their broadphase boxes.
    std::sort(moverSweep.begin(), moverSweep.end());
    const auto riderMeets = [this](const Mover& rider, const Mover& other, const btDbvtVolume& otherBox) {
        const TriggerRecord& t = *triggers.atIndex(rider.index);
        return Intersect(otherBox, t.bounds) && triggerNotices(*this, rider.index, t, other.object) &&
               testPair(rider.object, rider.index, other.object);
    };
    for (std::size_t i = 0; i < moverSweep.size(); ++i) {
        const Mover& a = movers[moverSweep[i].second];
        const btDbvtVolume& boxA = *brokerBox(a.object);
        for (std::size_t j = i + 1; j < moverSweep.size() && moverSweep[j].first <= boxA.Maxs().x(); ++j) {
            const Mover& b = movers[moverSweep[j].second];
            // Nothing on one body notices the body or the rest of it (a rig's sensors overlap each other).
            if ((!a.isTrigger && !b.isTrigger) || a.body == b.body) continue;
            const btDbvtVolume& boxB = *brokerBox(b.object);
            if (!Intersect(boxA, boxB)) continue;
            const bool found = a.isTrigger && riderMeets(a, b, boxB);
            if (!found && b.isTrigger) riderMeets(b, a, boxA);
        }
    }
}

}  // namespace engine
