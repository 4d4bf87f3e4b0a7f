#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BallJointDesc.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/PhysicsEvents.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Pose.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WheelDesc.h"

namespace engine {

struct PhysicsSettings {
    float fixedStep = 0.02f;
    int maxStepsPerFrame = 8;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 20;
};

// The physics world: bodies, triggers, wheel colliders and joints on Bullet, all addressed by
// handles. One step() advances exactly one fixed step; events of the steps run since the last
// drain are collected for the caller, nothing calls back into game code from inside a step.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Stepping
    void step();
    // Runs as many fixed steps as the accumulated frame time allows; returns how many ran.
    int advance(float frameSeconds);
    float fixedStep() const;
    void setFixedStep(float seconds);
    float interpolationAlpha() const;
    std::uint64_t stepCount() const;
    void setGravity(const glm::vec3& gravity);

    // Bodies
    BodyHandle createBody(const BodyDesc& desc);
    // An infinite static plane facing up; triggers ignore it unless they ask for it.
    BodyHandle createGroundPlane(float height, std::string_view tag = "Ground", std::uint32_t layer = 0);
    void destroyBody(BodyHandle body);
    bool exists(BodyHandle body) const;
    // Grows whenever a body is created or destroyed.
    std::uint64_t bodiesVersion() const;

    Pose pose(BodyHandle body) const;
    // The pose to draw: between the last two steps for interpolated bodies.
    Pose renderPose(BodyHandle body) const;
    // Teleports the body; its velocity is kept.
    void setPose(BodyHandle body, const Pose& pose);
    glm::vec3 velocity(BodyHandle body) const;
    void setVelocity(BodyHandle body, const glm::vec3& velocity);
    glm::vec3 angularVelocity(BodyHandle body) const;  // rad/s, world axes
    void setAngularVelocity(BodyHandle body, const glm::vec3& angularVelocity);
    glm::vec3 pointVelocity(BodyHandle body, const glm::vec3& worldPoint) const;
    glm::vec3 centerOfMassWorld(BodyHandle body) const;
    void addForce(BodyHandle body, const glm::vec3& force);
    void addForceAtPoint(BodyHandle body, const glm::vec3& force, const glm::vec3& worldPoint);
    void addImpulse(BodyHandle body, const glm::vec3& impulse);

    float mass(BodyHandle body) const;
    void setMass(BodyHandle body, float mass);
    void setCenterOfMass(BodyHandle body, const glm::vec3& local);
    bool isKinematic(BodyHandle body) const;
    // Making a following body dynamic ends the follow and hands it its parent's motion.
    void setKinematic(BodyHandle body, bool kinematic);
    bool usesGravity(BodyHandle body) const;
    void setUseGravity(BodyHandle body, bool useGravity);
    // Per world axis: true freezes rotation about that axis.
    void setRotationLocks(BodyHandle body, bool x, bool y, bool z);
    void setInterpolation(BodyHandle body, Interpolation mode);
    bool isSleeping(BodyHandle body) const;
    void wake(BodyHandle body);

    std::string_view tag(BodyHandle body) const;
    std::uint32_t layer(BodyHandle body) const;
    void setLayer(BodyHandle body, std::uint32_t layer);
    std::uint64_t userId(BodyHandle body) const;

    // A kinematic body that rides along with parent at the given offset each step, until it is
    // made dynamic or stopFollowing is called.
    void follow(BodyHandle child, BodyHandle parent, const Pose& offsetInParent);
    void stopFollowing(BodyHandle child);
    bool isFollowing(BodyHandle child) const;

    // Layers
    void setLayersCollide(std::uint32_t layerA, std::uint32_t layerB, bool collide);
    bool layersCollide(std::uint32_t layerA, std::uint32_t layerB) const;

    // Triggers
    TriggerHandle createTrigger(const TriggerDesc& desc, BodyHandle attachedTo = {});
    void destroyTrigger(TriggerHandle trigger);
    bool exists(TriggerHandle trigger) const;
    // A disabled trigger reports exit for what it held, then nothing until enabled again.
    void setTriggerEnabled(TriggerHandle trigger, bool enabled);
    void setTriggerPose(TriggerHandle trigger, const Pose& pose);
    // Reshapes and re-attaches a trigger in place: it keeps its handle and what it overlaps, so a
    // rebuilt body's sensors do not report leaving and entering again.
    void updateTrigger(TriggerHandle trigger, const TriggerDesc& desc, BodyHandle attachedTo = {});
    std::uint64_t userId(TriggerHandle trigger) const;

    // Events since the last drain (out is cleared first; its storage is reused).
    void drainTriggerEvents(std::vector<TriggerEvent>& out);
    void drainContactEvents(std::vector<ContactEvent>& out);

    // Queries
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers, bool hitTriggers = false,
                                      BodyHandle ignore = {}) const;

    // Wheel colliders
    WheelHandle addWheel(BodyHandle body, const WheelDesc& desc);
    void removeWheel(WheelHandle wheel);
    bool exists(WheelHandle wheel) const;
    void setWheelMotorTorque(WheelHandle wheel, float newtonMetres);
    void setWheelBrakeTorque(WheelHandle wheel, float newtonMetres);
    void setWheelSteerAngle(WheelHandle wheel, float degrees);
    const WheelState& wheelState(WheelHandle wheel) const;
    const WheelDesc& wheelDesc(WheelHandle wheel) const;
    // Wheel centre and rotation (steer and spin) in world space, for drawing.
    Pose wheelPose(WheelHandle wheel) const;

    // Joints
    JointHandle createBallJoint(const BallJointDesc& desc);
    void destroyJoint(JointHandle joint);
    bool exists(JointHandle joint) const;
    // Re-hitches the joint to another body (none pins it to the world), keeping the anchor.
    void setJointConnectedBody(JointHandle joint, BodyHandle connected);
    BodyHandle jointConnectedBody(JointHandle joint) const;
    void setJointAnchor(JointHandle joint, const glm::vec3& anchorInBody);
    glm::vec3 jointAnchor(JointHandle joint) const;
    // Distance between the two anchor points in world space, metres.
    float jointSeparation(JointHandle joint) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
