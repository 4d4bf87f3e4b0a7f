#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsHandle.h"

namespace engine {

enum class OverlapPhase { Enter, Stay, Exit };

// One trigger pair in one step. `other` is a body or (otherIsTrigger) a second trigger; a pair
// of triggers is reported once, with the lower slot as `trigger`. Both user ids are carried so
// the caller can route the event to both sides.
struct TriggerEvent {
    OverlapPhase phase = OverlapPhase::Enter;
    TriggerHandle trigger;
    std::uint64_t triggerUserId = 0;
    bool otherIsTrigger = false;
    BodyHandle otherBody;
    TriggerHandle otherTrigger;
    std::uint64_t otherUserId = 0;
};

// One touching body pair in one step. relativeVelocity is the velocity of a relative to b at the
// contact point before the step resolved it (what an impact sound wants).
struct ContactEvent {
    OverlapPhase phase = OverlapPhase::Enter;
    BodyHandle a;
    BodyHandle b;
    std::uint64_t userIdA = 0;
    std::uint64_t userIdB = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from b towards a
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
