#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/CollisionShape.h"
#include "platform/physics/Pose.h"

namespace engine {

enum class Interpolation { None, Interpolate };

// How a rigid body starts. Mass 0 and not kinematic makes a static body.
struct BodyDesc {
    std::vector<CollisionShape> colliders;
    float mass = 1.0f;
    glm::vec3 centerOfMass{0.0f};  // in the body's own frame
    bool kinematic = false;
    bool useGravity = true;
    Pose pose;
    std::string tag;
    std::uint32_t layer = 0;  // 0..31
    std::uint64_t userId = 0;
    float friction = 0.8f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    Interpolation interpolation = Interpolation::None;
};

struct TriggerDesc {
    CollisionShape collider;
    // World pose, or the pose in the attached body's frame when attachedTo is set.
    Pose pose;
    std::string tag;
    std::uint32_t layer = 0;
    std::uint64_t userId = 0;
    bool detectsGroundPlane = false;
};

}  // namespace engine
