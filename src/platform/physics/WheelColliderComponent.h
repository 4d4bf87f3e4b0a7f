#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/WheelDesc.h"

namespace engine {

class Rigidbody;

// A raycast wheel hung from the rigid body above it, at this object's place.
class WheelCollider : public Component {
public:
    WheelDesc settings;

    void setMotorTorque(float newtonMetres);
    void setBrakeTorque(float newtonMetres);
    void setSteerAngle(float degrees);
    float motorTorque() const { return motorTorque_; }
    float brakeTorque() const { return brakeTorque_; }
    float steerAngle() const { return steerAngle_; }
    bool isGrounded() const;
    float rpm() const;
    const WheelState* state() const;
    // Centre and rotation of the visible wheel (steer and spin).
    void getWorldPose(vec3& position, quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    void ensureAttached();
    WheelHandle wheel_;
    int bodyBuild_ = -1;
    Rigidbody* body_ = nullptr;
    // The body above, found again only after the hierarchy or its components changed.
    mutable Ref<Rigidbody> attached_;
    mutable std::uint64_t attachedVersion_ = 0;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
};

}  // namespace engine
