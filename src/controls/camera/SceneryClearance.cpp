#include "controls/camera/SceneryClearance.h"

#include <algorithm>

#include "platform/physics/PhysicsSystem.h"
#include "shared/Layers.h"

using namespace engine;

namespace {
// Room between the camera and the wall behind it; the near plane lies the other way.
constexpr float kClearance = 0.4f;
}  // namespace

vec3 clearOfScenery(const vec3& aim, const vec3& wanted) {
    const PhysicsSystem* physics = PhysicsSystem::current();
    const vec3 out = wanted - aim;
    const float distance = glm::length(out);
    if (!physics || distance < 1e-3f) return wanted;
    const auto hit = physics->raycast(aim, out, distance + kClearance, 1u << shared::layers::Scenery);
    if (!hit) return wanted;
    return aim + out / distance * std::clamp(hit->distance - kClearance, 0.0f, distance);
}
