#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// How far a wheel's ray may go from where it gathered its static neighbours, in metres.
constexpr float kRayRoom = 4.0f;
// The ray keeps this far inside its room, so no rounding at the edge can miss a neighbour.
constexpr float kRayRoomEdge = 0.5f;
// Room added to a body's reach, over what its wheels need, so that wheels a little longer than
// the first cast do not each ask for a new look at the movable bodies.
constexpr float kReachRoom = 1.0f;

bool isBody(const btCollisionObject* o) { return static_cast<ObjectKind>(o->getUserIndex2()) == ObjectKind::Body; }

// Whether a wheel looks at an object: the filter of the full test.
bool wheelSees(const PhysicsWorld::Impl& w, const btCollisionObject* o, const btCollisionObject* self,
               std::uint32_t mask) {
    if (o == self || !isBody(o)) return false;
    const BodyRecord* b = w.bodies.atIndex(static_cast<std::uint32_t>(o->getUserIndex()));
    return b && ((mask >> b->layer) & 1u);
}

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* self;
    std::uint32_t mask;
    WheelRay(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, const btCollisionObject* s,
             std::uint32_t m)
        : ClosestRayResultCallback(from, to), w(world), self(s), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wheelSees(w, static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask);
    }
};

// Static bodies whose broadphase box meets a box.
struct StaticBodiesIn : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& w;
    std::vector<const btCollisionObject*>& out;
    StaticBodiesIn(const PhysicsWorld::Impl& world, std::vector<const btCollisionObject*>& found)
        : w(world), out(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isBody(o)) return true;
        const BodyRecord* b = w.bodies.atIndex(static_cast<std::uint32_t>(o->getUserIndex()));
        if (b && b->isStatic) out.push_back(o);
        return true;
    }
};

// The ray as the broadphase's tree walk sees it, with the same box test for each leaf.
struct LeafRay {
    btVector3 from;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
    LeafRay(const btVector3& f, const btVector3& to) : from(f) {
        btVector3 dir = to - f;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            signs[i] = inverse[i] < 0.0;
        }
        lambdaMax = dir.dot(to - f);
    }
    bool meets(const btCollisionObject* o) const {
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return false;
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar tmin = 1.0f, lambdaMin = 0.0f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, lambdaMin, lambdaMax);
    }
};

// Bullet's accessors of a mesh shape are not const.
btBvhTriangleMeshShape* meshOf(const btCollisionObject* o) {
    return static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(o->getCollisionShape()));
}

// A mesh's single part, locked for reading while this lives.
struct LockedTriangles {
    const btStridingMeshInterface& mesh;
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int numVertices = 0, vertexStride = 0, indexStride = 0, numFaces = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    explicit LockedTriangles(const btStridingMeshInterface& m) : mesh(m) {
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, numVertices, vertexType, vertexStride, &indices, indexStride,
                                              numFaces, indexType, 0);
    }
    ~LockedTriangles() { mesh.unLockReadOnlyVertexBase(0); }
    LockedTriangles(const LockedTriangles&) = delete;
    LockedTriangles& operator=(const LockedTriangles&) = delete;
};

// The tree of a static triangle mesh, if its ray test can be answered from kept leaves.
btQuantizedBvh* meshTree(const btCollisionObject* o) {
    if (o->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    btBvhTriangleMeshShape* mesh = meshOf(o);
    btQuantizedBvh* tree = mesh->getOptimizedBvh();
    if (!tree || !tree->isQuantized()) return nullptr;
    const btStridingMeshInterface* triangles = mesh->getMeshInterface();
    if (triangles->getNumSubParts() != 1) return nullptr;
    const LockedTriangles part(*triangles);
    if (part.vertexType != PHY_FLOAT || (part.indexType != PHY_INTEGER && part.indexType != PHY_SHORT)) return nullptr;
    return tree;
}

// A world box seen from an object's own frame, as a box around its corners there.
void localBox(const btTransform& objectToWorld, const btDbvtVolume& box, btVector3& lo, btVector3& hi) {
    const btTransform toLocal = objectToWorld.inverse();
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner((i & 1) ? box.Maxs().x() : box.Mins().x(), (i & 2) ? box.Maxs().y() : box.Mins().y(),
                               (i & 4) ? box.Maxs().z() : box.Mins().z());
        const btVector3 p = toLocal * corner;
        if (i == 0) lo = hi = p;
        lo.setMin(p);
        hi.setMax(p);
    }
}

// The leaves of a mesh's tree whose boxes meet a room, in the tree's order.
void gatherLeaves(RoomLeaves& r, btQuantizedBvh& tree, const btDbvtVolume& room) {
    const btCollisionObject* o = r.object;
    r.room = room;
    r.leaves.clear();
    r.toLocal = o->getWorldTransform().inverse();
    {
        const LockedTriangles part(*meshOf(o)->getMeshInterface());
        r.vertices = part.vertices;
        r.indices = part.indices;
        r.vertexStride = part.vertexStride;
        r.indexStride = part.indexStride;
        r.shortIndices = part.indexType == PHY_SHORT;
        r.scaling = part.mesh.getScaling();
    }
    btVector3 lo, hi;
    localBox(o->getWorldTransform(), room, lo, hi);
    tree.quantizeWithClamp(r.roomMin, lo, 0);
    tree.quantizeWithClamp(r.roomMax, hi, 1);
    const auto& nodes = tree.getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    // The root's escape index is the size of the whole tree.
    const int end = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int i = 0; i < end;) {
        const btQuantizedBvhNode& n = nodes[i];
        const bool meets = testQuantizedAabbAgainstQuantizedAabb(r.roomMin, r.roomMax, n.m_quantizedAabbMin,
                                                                 n.m_quantizedAabbMax) != 0;
        if (n.isLeafNode()) {
            if (meets) r.leaves.push_back(i);
            ++i;
        } else {
            i += meets ? 1 : n.getEscapeIndex();
        }
    }
}

// Passes what the mesh's triangles report to the ray's result with the normal turned to the
// world, as Bullet's own mesh ray test does.
struct MeshRay : btTriangleRaycastCallback {
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject* object;
    btMatrix3x3 basis;
    MeshRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r,
            const btCollisionObject* o)
        : btTriangleRaycastCallback(from, to, r.m_flags), result(r), object(o), basis(o->getWorldTransform().getBasis()) {}
    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = part;
        shapeInfo.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult hit(object, &shapeInfo, basis * normalLocal, fraction);
        return result.addSingleResult(hit, true);
    }
};

// A ray against a static mesh from its kept leaves: each leaf by the tree walk's own two tests,
// in the walk's order, so the same triangles are tested in the same order. False when the ray
// has left the room (the full test answers then).
bool castAtLeaves(const RoomLeaves& r, const btVector3& fromWorld, const btVector3& toWorld,
                  btCollisionWorld::RayResultCallback& result) {
    const btCollisionObject* o = r.object;
    btBvhTriangleMeshShape* mesh = meshOf(o);
    btQuantizedBvh& tree = *mesh->getOptimizedBvh();
    const btVector3 from = r.toLocal * fromWorld;
    const btVector3 to = r.toLocal * toWorld;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    unsigned short qlo[3], qhi[3];
    tree.quantizeWithClamp(qlo, lo, 0);
    tree.quantizeWithClamp(qhi, hi, 1);
    for (int i = 0; i < 3; ++i)
        if (qlo[i] < r.roomMin[i] || qhi[i] > r.roomMax[i]) return false;

    const LeafRay leafRay(from, to);
    MeshRay ray(from, to, result, o);
    ray.m_hitFraction = result.m_closestHitFraction;
    const btVector3& scaling = r.scaling;
    const auto& nodes = tree.getQuantizedNodeArray();
    for (int index : r.leaves) {
        const btQuantizedBvhNode& n = nodes[index];
        if (!testQuantizedAabbAgainstQuantizedAabb(qlo, qhi, n.m_quantizedAabbMin, n.m_quantizedAabbMax)) continue;
        const btVector3 bounds[2] = {tree.unQuantize(n.m_quantizedAabbMin), tree.unQuantize(n.m_quantizedAabbMax)};
        btScalar param = 1.0;
        if (!btRayAabb2(from, leafRay.inverse, leafRay.signs, bounds, param, 0.0f, leafRay.lambdaMax)) continue;
        const int face = n.getTriangleIndex();
        const unsigned char* corners = r.indices + face * r.indexStride;
        btVector3 triangle[3];
        for (int j = 2; j >= 0; --j) {
            const unsigned int v = r.shortIndices ? reinterpret_cast<const unsigned short*>(corners)[j]
                                                  : reinterpret_cast<const unsigned int*>(corners)[j];
            const auto* xyz = reinterpret_cast<const float*>(r.vertices + v * r.vertexStride);
            triangle[j] = btVector3(xyz[0] * scaling.getX(), xyz[1] * scaling.getY(), xyz[2] * scaling.getZ());
        }
        ray.processTriangle(triangle, n.getPartId(), face);
    }
    return true;
}

}  // namespace

WheelHit PhysicsWorld::Impl::castWheelRayFully(const btVector3& from, const btVector3& to,
                                               const btCollisionObject* self, std::uint32_t mask) const {
    WheelRay ray(*this, from, to, self, mask);
    world->rayTest(from, to, ray);
    WheelHit hit;
    if (!ray.hasHit()) return hit;
    hit.object = ray.m_collisionObject;
    hit.fraction = ray.m_closestHitFraction;
    hit.point = ray.m_hitPointWorld;
    hit.normal = ray.m_hitNormalWorld;
    return hit;
}

// Bullet's ray test walks the whole broadphase for every wheel of every step. The same answer
// comes from testing only what can be near: the static bodies gathered around the ray and every
// body that moves, each leaf by the walk's own box test. The closest hit is the same object at
// the same fraction; only an exact tie between two objects depends on the walk's order, and is
// left to the full test.
WheelHit PhysicsWorld::Impl::castWheelRay(WheelRecord& wheel, const btVector3& from, const btVector3& to,
                                          const btCollisionObject* self) {
    const std::uint32_t mask = wheel.desc.layerMask;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btDbvtVolume ray = btDbvtVolume::FromMM(lo, hi);
    btDbvtVolume near = ray;
    near.Expand(btVector3(kRayRoomEdge, kRayRoomEdge, kRayRoomEdge));
    if (wheel.rayGatheredAt != staticVersion || !wheel.rayRoom.Contain(near)) {
        wheel.rayRoom = ray;
        wheel.rayRoom.Expand(btVector3(kRayRoom, kRayRoom, kRayRoom));
        wheel.nearStatics.clear();
        StaticBodiesIn in(*this, wheel.nearStatics);
        broadphase->aabbTest(wheel.rayRoom.Mins(), wheel.rayRoom.Maxs(), in);
        wheel.nearMeshes.clear();
        for (const btCollisionObject* o : wheel.nearStatics)
            if (meshTree(o)) wheel.nearMeshes.emplace_back().object = o;
        wheel.rayGatheredAt = staticVersion;
    }
    if (wheelMovablesAt != staticVersion) {
        wheelMovables.clear();
        for (std::uint32_t i = 0; i < bodies.capacity(); ++i)
            if (const BodyRecord* b = bodies.atIndex(i); b && !b->isStatic) wheelMovables.push_back({{}, b->rb.get()});
        wheelMovablesAt = staticVersion;
        wheelBoxesStep = ~0ull;
    }
    // Nothing moves between the rays of one step.
    if (wheelBoxesStep != steps) {
        for (MovableBox& m : wheelMovables) {
            const auto* proxy = static_cast<const btDbvtProxy*>(m.object->getBroadphaseHandle());
            m.box = proxy && proxy->leaf ? proxy->leaf->volume : btDbvtVolume::FromCR(btVector3(0, 0, 0), -1);
        }
        wheelBoxesStep = steps;
    }

    const LeafRay leafRay(from, to);
    const btTransform fromTrans(btMatrix3x3::getIdentity(), from);
    const btTransform toTrans(btMatrix3x3::getIdentity(), to);
    WheelHit best;
    bool tie = false;
    auto test = [&](const btCollisionObject* o, const RoomLeaves* leaves) {
        if (!wheelSees(*this, o, self, mask) || !leafRay.meets(o)) return;
        btCollisionWorld::ClosestRayResultCallback one(from, to);
        if (!leaves || !castAtLeaves(*leaves, from, to, one))
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, const_cast<btCollisionObject*>(o),
                                            o->getCollisionShape(), o->getWorldTransform(), one);
        if (!one.hasHit()) return;
        if (best.object && one.m_closestHitFraction == best.fraction) tie = true;
        if (best.object && !(one.m_closestHitFraction < best.fraction)) return;
        if (best.object) tie = false;
        best.object = one.m_collisionObject;
        best.fraction = one.m_closestHitFraction;
        best.point = one.m_hitPointWorld;
        best.normal = one.m_hitNormalWorld;
    };
    // The meshes are listed in the order of nearStatics. A box away from the ray's own box
    // cannot meet the ray (see below): its leaves are not even gathered.
    auto mesh = wheel.nearMeshes.begin();
    for (const btCollisionObject* o : wheel.nearStatics) {
        RoomLeaves* leaves = nullptr;
        if (mesh != wheel.nearMeshes.end() && mesh->object == o) leaves = &*mesh++;
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!proxy || !proxy->leaf || !Intersect(proxy->leaf->volume, near)) continue;
        if (leaves && !leaves->room.Contain(near)) {
            btDbvtVolume room = ray;
            room.Expand(btVector3(kRayRoom, kRayRoom, kRayRoom));
            gatherLeaves(*leaves, *meshTree(o), room);
        }
        test(o, leaves);
    }
    // A box away from the ray's own box cannot meet the ray; the margin dwarfs any rounding. The
    // body's reach holds every ray box of its wheels, so only what meets the reach can meet one.
    const btVector3 centre = self->getWorldTransform().getOrigin();
    const float needs = std::sqrt(std::max(from.distance2(centre), to.distance2(centre))) + kRayRoomEdge + 0.1f;
    WheelReach& reach = wheelReach;
    if (reach.body != self || reach.step != steps || reach.movablesAt != wheelMovablesAt || needs > reach.reach) {
        const bool grow = reach.body == self && reach.step == steps && reach.movablesAt == wheelMovablesAt;
        reach.reach = std::max(needs + kReachRoom, grow ? reach.reach : 0.0f);
        reach.body = self;
        reach.step = steps;
        reach.movablesAt = wheelMovablesAt;
        const btDbvtVolume cube = btDbvtVolume::FromCR(centre, reach.reach);
        reach.movables.clear();
        for (std::uint32_t i = 0; i < wheelMovables.size(); ++i)
            if (Intersect(wheelMovables[i].box, cube)) reach.movables.push_back(i);
    }
    for (const std::uint32_t i : reach.movables)
        if (const MovableBox& m = wheelMovables[i]; Intersect(m.box, near)) test(m.object, nullptr);
    if (tie) return castWheelRayFully(from, to, self, mask);
    return best;
}

}  // namespace engine
