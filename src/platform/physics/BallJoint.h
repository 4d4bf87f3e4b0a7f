#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BallJointDesc.h"
#include "platform/physics/PhysicsHandle.h"

namespace engine {

class Rigidbody;

// A ball-and-socket joint from this object's rigid body to another (none pins it to the world).
// The anchor is in the body's local frame; the connected body may change at run time.
class BallJoint : public Component {
public:
    vec3 anchor{0.0f};
    JointLimits limits;
    // When off, the joint holds nothing until a connected body is set.
    bool pinToWorldWhenUnconnected = false;

    Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    void setAnchor(const vec3& anchorInBody);
    // Distance between the two anchor points, metres (0 without a joint).
    float separation() const;
    bool isActive() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    void refresh();
    void destroyJoint();
    Ref<Rigidbody> connected_;
    JointHandle joint_;
    int bodyBuild_ = -1;
    int connectedBuild_ = -1;
    Rigidbody* jointBody_ = nullptr;
    Rigidbody* jointConnected_ = nullptr;
};

}  // namespace engine
