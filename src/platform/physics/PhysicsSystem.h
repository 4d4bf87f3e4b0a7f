#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/TransformWatch.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class WheelCollider;
class BallJoint;

struct SceneRaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    vec3 point{0.0f};
    vec3 normal{0.0f};
    float distance = 0.0f;
};

// Runs the physics world inside the frame loop: moves static and kinematic bodies to their
// objects, steps, moves dynamic objects to their bodies, and reports triggers and contacts to the
// components of both sides.
class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine, const PhysicsSettings& settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* current();
    PhysicsWorld& world() { return world_; }

    void physicsStep(float dt) override;
    // Moves bodies and volumes to their objects now, for queries made before the next step (after
    // the world shift has moved everything).
    void syncTransforms() { syncToPhysics(); }
    void render() override;

    std::optional<SceneRaycastHit> raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                           std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
    void setLayersCollide(int a, int b, bool collide) { world_.setLayersCollide(a, b, collide); }

    // Component bookkeeping.
    void add(Collider* c);
    void remove(Collider* c);
    void add(Rigidbody* r);
    void remove(Rigidbody* r);
    void add(WheelCollider* w);
    void remove(WheelCollider* w);
    void add(BallJoint* j);
    void remove(BallJoint* j);

    static std::uint64_t idOf(const Object* o);
    static Object* fromId(std::uint64_t id);

    // Pose of an object's transform, for bodies.
    static Pose poseOf(const Transform& t);

private:
    void syncToPhysics();
    void flushStatics();
    void syncFromPhysics(bool interpolated);
    void dispatchEvents();
    Collider* reportedCollider(std::uint64_t id);
    void buildStatic(Collider& c);
    void syncStatic(Collider& c);
    void syncStatics();
    const std::vector<Collider*>& staticColliders();

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Ref<Collider>> colliders_;
    // The colliders without a rigid body, in the order of colliders_, for as long as the
    // hierarchy and the list stay as they were. Plain pointers: a collider that goes away leaves
    // colliders_ (by remove, or pruned at the next step) and so marks this list stale.
    std::vector<Collider*> staticColliders_;
    std::uint64_t staticCollidersVersion_ = 0;
    bool staticCollidersStale_ = true;
    // Static colliders are visited when their objects' transforms went stale, in list order;
    // after the list is rebuilt, all of them once.
    TransformWatch moves_;
    std::vector<HandleId> moved_;
    struct StaticEntry {
        HandleId object;
        std::uint32_t at = 0;  // in staticColliders_
    };
    std::vector<StaticEntry> staticsByObject_;  // by object slot
    std::vector<std::uint32_t> movedStatics_;
    bool syncAllStatics_ = true;
    std::uint64_t prunedAt_ = 0;  // structure version colliders_ was last pruned at
    // Wheels are attached again only when the hierarchy, the bodies or the wheel list changed.
    std::uint64_t wheelsAttachedAt_ = 0, wheelsBodiesAt_ = 0;
    bool wheelsChanged_ = true;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<WheelCollider>> wheels_;
    std::vector<Ref<BallJoint>> joints_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<ContactEvent> contactEvents_;
    std::vector<Ref<Component>> handlers_;  // reused by every report
    mutable std::vector<Collider*> bodyColliders_;  // likewise, for finding a body's collider
    // What a reported id names, a collider or a rigid body, kept by the id's object slot: an id
    // never names another object, so a report finds its collider without a cast.
    enum class Reporter : std::uint8_t { Collider, Rigidbody, Neither };
    struct ReporterSlot {
        std::uint64_t id = 0;
        Reporter kind = Reporter::Neither;
        bool known = false;
    };
    std::array<ReporterSlot, 256> reporters_{};
    PhysicsSystem* previous_ = nullptr;
    bool pendingStatic_ = false;
};

}  // namespace engine
