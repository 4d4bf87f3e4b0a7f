#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsHandle.h"

namespace engine {

// Swing limits of a ball-and-socket joint about the owning body's axes, degrees either way.
struct JointLimits {
    float yawDeg = 180.0f;
    float pitchDeg = 80.0f;
    float rollDeg = 180.0f;
};

struct BallJointDesc {
    BodyHandle body;
    glm::vec3 anchor{0.0f};  // in body's frame
    BodyHandle connectedBody;  // none: pinned to the world
    // In the connected body's frame; when not given, taken from where the anchor is now.
    std::optional<glm::vec3> connectedAnchor;
    JointLimits limits;
};

}  // namespace engine
