#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Pose.h"

namespace engine {

class PhysicsSystem;
class Collider;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A simulated body made of the colliders on its object and below it (down to the next rigid body).
// Dynamic bodies move their object; kinematic ones follow it (and so follow their parent).
class Rigidbody : public Component {
public:
    // Settings read when the body is built.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float friction = 0.8f;
    std::optional<vec3> centerOfMassOverride;
    Interpolation interpolation = Interpolation::None;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    bool isKinematic() const;
    void setKinematic(bool kinematic);
    bool useGravity() const;
    void setUseGravity(bool useGravity);
    void setMass(float mass);
    void setCenterOfMass(const vec3& local);
    void setFreezeRotation(bool x, bool y, bool z);

    vec3 velocity() const;
    void setVelocity(const vec3& velocity);
    vec3 angularVelocity() const;
    void setAngularVelocity(const vec3& angularVelocity);
    vec3 pointVelocity(const vec3& worldPoint) const;
    vec3 worldCenterOfMass() const;
    void addForce(const vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const vec3& force, const vec3& worldPoint);
    vec3 position() const;
    quat rotation() const;
    // Teleports body and object; velocity is kept.
    void setPositionAndRotation(const vec3& position, const quat& rotation);
    bool isSleeping() const;
    void wakeUp();

    // The body in the physics world, built on first need; none while disabled.
    BodyHandle handle() const;
    // Grows each time the body is rebuilt (colliders changed), so joints can re-attach.
    int buildCount() const { return buildCount_; }
    // False for a body of trigger volumes only: its placeholder shape never counts as touching.
    bool hasSolidColliders() const { return hasSolid_; }
    // The collider that stands for this body in reports: its first solid one; `scratch` is reused
    // for the search.
    Collider* representative(std::vector<Collider*>& scratch) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    void build() const;
    // keepSensors: the trigger colliders' triggers stay (detached) for the rebuilt body.
    void release(bool keepSensors = false);

    mutable BodyHandle body_;
    mutable bool dirty_ = true;
    mutable int buildCount_ = 0;
    mutable bool hasSolid_ = false;
    // The collider that stands for this body in reports, kept until the hierarchy changes or the
    // body is rebuilt (which is when a collider's trigger flag or the body's solids can change).
    mutable Ref<Collider> representative_;
    mutable std::uint64_t representativeAt_ = 0;
    mutable int representativeBuild_ = -1;
    bool kinematic_ = false;
    bool gravity_ = true;
    Pose syncedPose_;
    // The transform's world version syncedPose_ was last compared at: an unchanged transform
    // needs no comparing again.
    std::uint32_t syncedVersion_ = 0;
    bool syncedVersionKept_ = false;
};

}  // namespace engine
