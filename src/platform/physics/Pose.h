#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Position and rotation of a body's own frame (its object origin, not its centre of mass).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 transformPoint(const glm::vec3& local) const { return position + rotation * local; }
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const {
        return glm::inverse(rotation) * (world - position);
    }
    Pose operator*(const Pose& local) const {
        return {transformPoint(local.position), glm::normalize(rotation * local.rotation)};
    }
};

}  // namespace engine
