#pragma once

#include <cstdint>

namespace engine {

// A small value id into one of the physics world's tables: a stale id (its slot freed or
// reused since) reads as absent, it is never followed.
template <class Tag>
struct PhysicsHandle {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;

    bool isNone() const { return index == kNone; }
    friend bool operator==(PhysicsHandle, PhysicsHandle) = default;
};

using BodyHandle = PhysicsHandle<struct BodyTag>;
using TriggerHandle = PhysicsHandle<struct TriggerTag>;
using WheelHandle = PhysicsHandle<struct WheelTag>;
using JointHandle = PhysicsHandle<struct JointTag>;

}  // namespace engine
