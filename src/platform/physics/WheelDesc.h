#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

// A raycast wheel on a dynamic body: a spring-damper along the body's down axis and a tyre that
// grips sideways and rolls forwards. Torques in N m, angles in degrees.
struct WheelDesc {
    glm::vec3 mountPoint{0.0f};  // top of the suspension travel, in the body's frame
    float radius = 0.4f;
    float suspensionTravel = 0.3f;  // rest length of the spring
    float springRate = 30000.0f;  // N per metre of compression
    float damperRate = 3000.0f;  // N per m/s
    float grip = 0.9f;  // friction coefficient of the tyre on the road
    float corneringStiffness = 10.0f;  // sideways force per load per radian of slip
    float rollingResistance = 0.008f;  // fraction of the load
    float rollInfluence = 0.3f;  // 1 applies tyre forces at the contact, 0 at the centre-of-mass height
    std::uint32_t layerMask = kAllLayers;
};

struct WheelState {
    bool grounded = false;
    glm::vec3 contactPoint{0.0f};
    glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
    BodyHandle groundBody;
    float compression = 0.0f;  // metres pressed in from rest
    float load = 0.0f;  // suspension force, N
    float rpm = 0.0f;
    float forwardSpeed = 0.0f;  // along the tyre, m/s
    float sidewaysSpeed = 0.0f;  // across the tyre, m/s
    float steerAngle = 0.0f;  // degrees, positive to the right
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float spinAngle = 0.0f;  // radians, for drawing
};

}  // namespace engine
