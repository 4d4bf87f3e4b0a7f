#pragma once

// Internal state of PhysicsWorld, shared by its source files.

#include <array>
#include <cstring>
#include <deque>
#include <string_view>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

enum class ObjectKind : int { Body = 0, Trigger = 1 };

// Everything one collider set needs kept alive for Bullet.
struct ShapeStore {
    std::unique_ptr<btCollisionShape> root;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
};

struct BodyRecord {
    ShapeStore shapes;
    std::vector<CollisionShape> colliders;
    std::unique_ptr<btRigidBody> rb;
    glm::vec3 com{0.0f};
    float mass = 0.0f;
    bool isStatic = false;
    bool kinematic = false;
    bool useGravity = true;
    bool groundPlane = false;
    bool hasConcave = false;
    std::string_view tag;
    std::uint32_t layer = 0;
    std::uint64_t userId = 0;
    Interpolation interpolation = Interpolation::None;
    Pose previousPose;
    // The body's transform and centre of mass previousPose was last worked out from: a body that
    // has not moved (a parked one) keeps it without working it out again.
    btTransform previousPoseFrom = btTransform::getIdentity();
    glm::vec3 previousPoseCom{0.0f};
    bool previousPoseKept = false;
    glm::vec3 preStepVelocity{0.0f};
    glm::vec3 preStepAngular{0.0f};
    glm::vec3 preStepCom{0.0f};
    bool following = false;
    BodyHandle followParent;
    Pose followOffset;
    int groundedWheels = 0;
};

struct TriggerRecord {
    ShapeStore shapes;
    std::unique_ptr<btCollisionObject> object;
    BodyHandle attachedTo;
    Pose pose;  // world pose, or local to attachedTo
    std::string_view tag;
    std::uint32_t layer = 0;
    std::uint64_t userId = 0;
    bool detectsGroundPlane = false;
    bool enabled = true;
    // The shape's box where it stands, kept by every placement.
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    // A riding trigger's body as it was when the trigger was last placed on it: the same bits
    // place it where it stands.
    btTransform placedFrom = btTransform::getIdentity();
    glm::vec3 placedCom{0.0f};
    bool placedValid = false;
};

// A triangle mesh's tree leaves that meet a box, in the tree's order, and the box in the tree's
// own units: a ray inside the box meets no other leaf.
struct RoomLeaves {
    const btCollisionObject* object = nullptr;
    btDbvtVolume room = btDbvtVolume::FromCR(btVector3(0, 0, 0), -1);  // in the world
    unsigned short roomMin[3] = {0, 0, 0};
    unsigned short roomMax[3] = {0, 0, 0};
    std::vector<int> leaves;
    // The mesh as it stood when the leaves were gathered (a static body that moves or changes
    // makes every wheel gather again): its frame, turned around, and its triangle arrays.
    btTransform toLocal = btTransform::getIdentity();
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexStride = 0, indexStride = 0;
    bool shortIndices = false;
    btVector3 scaling{1, 1, 1};
};

struct WheelRecord {
    BodyHandle body;
    WheelDesc desc;
    WheelState state;
    float angularVelocity = 0.0f;  // rad/s about the axle
    // The static bodies near the suspension ray, in a box with room to move in, good until the
    // ray leaves it or something static changes.
    btDbvtVolume rayRoom = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    std::uint64_t rayGatheredAt = 0;
    std::vector<const btCollisionObject*> nearStatics;
    // The road meshes among them, each with the leaves of its tree that meet the room.
    std::vector<RoomLeaves> nearMeshes;
};

// What a suspension ray found: the closest body, as Bullet's closest-hit ray test reports it.
struct WheelHit {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

struct JointRecord {
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyHandle body;
    BodyHandle connected;
    glm::vec3 anchor{0.0f};
    glm::vec3 connectedAnchor{0.0f};
    JointLimits limits;
    bool active = false;
    bool dormant = false;  // its connected body was destroyed
};

struct TriggerPair {
    std::uint64_t key = 0;
    TriggerEvent info;
    bool operator<(const TriggerPair& o) const { return key < o.key; }
};

// Something that moves, as the trigger tests see it: a body that is not static or a trigger riding
// on a body. It keeps the static things near it (a box around it with room to move in) with the
// tests each pair needs, until it leaves that box or something static changes.
struct Mover {
    struct Near {
        const btCollisionObject* object = nullptr;
        std::uint32_t index = 0;
        bool moverTests = false;  // a riding trigger looks at it
        bool nearTests = false;   // a static trigger that looks at the mover
    };
    btCollisionObject* object = nullptr;
    std::uint32_t index = 0;
    std::uint32_t body = 0;  // the body it is or rides on
    bool isTrigger = false;
    btDbvtVolume room;
    std::uint64_t gatheredAt = 0;  // the static version `near` belongs to
    std::vector<Near> near;
};

// A collision algorithm Bullet built for one pair of shapes, kept for the pair's next tests
// (what it keeps between tests are its parts, never an answer).
class KeptAlgorithm {
public:
    KeptAlgorithm() = default;
    KeptAlgorithm(KeptAlgorithm&& o) noexcept { *this = std::move(o); }
    KeptAlgorithm& operator=(KeptAlgorithm&& o) noexcept {
        std::swap(algorithm_, o.algorithm_);
        std::swap(dispatcher_, o.dispatcher_);
        std::swap(shapeA_, o.shapeA_);
        std::swap(shapeB_, o.shapeB_);
        return *this;
    }
    ~KeptAlgorithm() { reset(); }

    // The algorithm for these two objects' shapes, built on the first call and again when a shape changed.
    btCollisionAlgorithm* forPair(btDispatcher& dispatcher, const btCollisionObjectWrapper& a,
                                  const btCollisionObjectWrapper& b);
    void reset();

private:
    btCollisionAlgorithm* algorithm_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;
    const btCollisionShape* shapeA_ = nullptr;
    const btCollisionShape* shapeB_ = nullptr;
};

// The last shape test of one ordered pair, good while neither has moved by a single bit.
struct TouchMemo {
    btTransform a, b;
    std::uint64_t usedAt = 0;
    bool touching = false;
    KeptAlgorithm algorithm;
};

struct ContactPair {
    std::uint64_t key = 0;
    ContactEvent info;
    bool operator<(const ContactPair& o) const { return key < o.key; }
};

class LayerPairFilter : public btOverlapFilterCallback {
public:
    explicit LayerPairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const PhysicsWorld::Impl& impl_;
};

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s);
    ~Impl();

    PhysicsSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;
    std::unique_ptr<LayerPairFilter> filter;

    HandlePool<BodyRecord, BodyTag> bodies;
    HandlePool<TriggerRecord, TriggerTag> triggers;
    HandlePool<WheelRecord, WheelTag> wheels;
    HandlePool<JointRecord, JointTag> joints;
    std::array<std::uint32_t, 32> layerMatrix{};
    std::deque<std::string> tagPool;  // interned tags: stable storage for string_views

    std::string_view intern(std::string_view tag);

    float accumulator = 0.0f;
    float alpha = 1.0f;
    std::uint64_t steps = 0;
    std::uint64_t bodyChanges = 0;  // bodies created or destroyed
    std::uint64_t wheelChanges = 0;  // wheels added or removed, or a body made kinematic or not

    // The bodies that are not static, by index, listed again when bodies come or go.
    std::vector<std::uint32_t> movableBodies;
    std::uint64_t movableBodiesAt = ~0ull;
    const std::vector<std::uint32_t>& movables();
    // The wheels on bodies that are not kinematic and those bodies, by index: only they have
    // work to do each step.
    struct WheelsAtWork {
        std::vector<std::uint32_t> wheels;
        std::vector<std::uint32_t> bodies;
        std::uint64_t wheelsAt = ~0ull;
        std::uint64_t bodiesAt = ~0ull;
    };
    WheelsAtWork wheelsAtWork;
    void listWheelsAtWork();

    std::vector<TriggerPair> triggerPairs, triggerPairsNow;
    // What static triggers overlap among static things changes only when a static thing does:
    // those pairs are kept, and each step tests only what moves (bodies that are not static and
    // triggers riding on a body) against what is near it.
    std::uint64_t staticVersion = 1;
    std::uint64_t staticPairsVersion = 0;
    std::vector<TriggerPair> staticTriggerPairs;
    std::vector<std::uint32_t> movingBodies, ridingTriggers, restingTriggers;
    // The resting triggers' proxies lead the broadphase's current stage list as one run, moved
    // whole each step instead of one by one. Only the first keeps its stage mark up to date (the
    // others are never first in the list); all get theirs back before anything else touches one.
    struct StagedRun {
        btDbvtProxy* head = nullptr;
        btDbvtProxy* tail = nullptr;
        int count = 0;
        bool valid = false;
    };
    StagedRun restingRun;
    // Each body's pose in this step, for the triggers riding on it.
    std::vector<std::uint64_t> ridePoseStep;
    std::vector<Pose> ridePoses;
    std::vector<std::uint32_t> movedStatics, nearbyTriggers;
    std::vector<Mover> movers;
    std::vector<Mover::Near> found;
    std::vector<std::pair<float, std::uint32_t>> moverSweep;
    // The trigger pair tests' own dispatcher: the manifolds their kept algorithms hold stay out
    // of the world's list, whose order the solver sees. Declared before the memos, which it outlives.
    std::unique_ptr<btCollisionDispatcher> pairDispatcher;
    std::unordered_map<std::uint64_t, TouchMemo> touchMemos;
    // Every body that is not static with its broadphase box, for the suspension rays: listed
    // again when bodies change, boxes taken again each step.
    struct MovableBox {
        btDbvtVolume box;
        const btCollisionObject* object = nullptr;
    };
    std::vector<MovableBox> wheelMovables;
    std::uint64_t wheelMovablesAt = 0;
    std::uint64_t wheelBoxesStep = ~0ull;
    // Those whose boxes meet a cube around one body's centre in this step, big enough to hold
    // the rays of its wheels cast so far: its next wheels look only at these.
    struct WheelReach {
        const btCollisionObject* body = nullptr;
        std::uint64_t step = ~0ull;
        std::uint64_t movablesAt = 0;
        float reach = 0.0f;
        std::vector<std::uint32_t> movables;  // in wheelMovables, in its order
    };
    WheelReach wheelReach;
    std::uint64_t memosVersion = 0;
    void staticsChanged() { ++staticVersion; }
    std::vector<ContactPair> contactPairs, contactPairsNow;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<ContactEvent> contactEvents;

    BodyRecord& body(BodyHandle h);
    const BodyRecord& body(BodyHandle h) const;
    static Pose poseOf(const BodyRecord& b);
    static btTransform comTransform(const BodyRecord& b, const Pose& pose);
    bool layersCollide(std::uint32_t a, std::uint32_t b) const {
        return (layerMatrix[a & 31u] >> (b & 31u)) & 1u;
    }
    void addToWorld(BodyRecord& b);
    void refreshMassProperties(BodyRecord& b);

    // Per step, in order.
    void updateFollowers();
    void recordPreStep();
    void updateWheels(float dt);
    WheelHit castWheelRay(WheelRecord& wheel, const btVector3& from, const btVector3& to, const btCollisionObject* self);
    WheelHit castWheelRayFully(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                               std::uint32_t mask) const;
    void updateJointActivity();
    void updateTriggers();
    void listMovers();
    void placeTriggers();
    void stageRestingTriggers();
    void dissolveRestingRun();
    void testAllTriggers();
    void testMovers();
    void gatherNear(Mover& m, const btDbvtVolume& box);
    void addNear(Mover& m, const btCollisionObject* object, std::uint32_t index);
    void staticTriggerMoved(std::uint32_t index);
    void refreshMovedStatics();
    bool isStaticPair(const TriggerPair& p) const;
    bool testPair(const btCollisionObject* a, std::uint32_t aIndex, const btCollisionObject* b);
    bool boxesTouch(const btCollisionObject* a, const btCollisionObject* b, TouchMemo& memo);
    bool shapesTouch(TouchMemo& memo, const btCollisionObject* a, const btCollisionObject* b);
    void updateContacts();

    void forgetBody(BodyHandle h);
    void forgetTrigger(TriggerHandle h);
    void rebuildJoint(JointRecord& j);
    void dropJointsOf(BodyHandle h);
};

// Builds the Bullet shape for a collider set; centre-of-mass offset already applied.
void buildShapes(ShapeStore& store, const std::vector<CollisionShape>& colliders, const glm::vec3& com, bool& hasConcave);

std::uint64_t bodyKey(const btCollisionObject* o);

// Bit for bit over the three lanes that count (the fourth is padding).
inline bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}
inline bool sameBits(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r)
        if (!sameBits(a.getBasis()[r], b.getBasis()[r])) return false;
    return sameBits(a.getOrigin(), b.getOrigin());
}

// Whether a trigger looks at another object at all, before any shape test.
bool triggerNotices(const PhysicsWorld::Impl& w, std::uint32_t self, const TriggerRecord& trigger,
                    const btCollisionObject* other);
// Records that a trigger overlaps another object in this step.
void recordTriggerPair(PhysicsWorld::Impl& w, std::uint32_t self, const btCollisionObject* other);

}  // namespace engine
