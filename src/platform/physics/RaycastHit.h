#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsHandle.h"

namespace engine {

struct RaycastHit {
    BodyHandle body;
    TriggerHandle trigger;  // set instead of body when triggers were asked for and one was hit
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    std::string_view tag;  // valid while the hit body exists
    std::uint64_t userId = 0;
};

constexpr std::uint32_t kAllLayers = 0xffffffffu;

}  // namespace engine
