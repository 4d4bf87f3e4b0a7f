/*
 * Puts the truck and its trailer, if there is one, on a point of the driven route and freezes both
 * for a moment. jumpAlongRoute checks all it needs before it changes anything, notes where the
 * trailer sits relative to the truck, starts the hold and only then moves the bodies. The hold is
 * a component on the truck, whose sequence hands the bodies back to physics after kHoldSeconds.
 */
#include "autopilot/RouteJump.h"

#include <glm/geometric.hpp>

#include "gameplay/MenuController.h"
#include "gameplay/VXGameManager.h"
#include "navigation/PathFinder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "shared/DrivingFlags.h"

using namespace engine;

namespace autopilot {

bool jumpAlongRoute(World& world, float metres) {
    auto* finder = world.findObjectOfType<navigation::PathFinder>();
    MenuController* menu = MenuController::instance.get();
    GameObject* truck = menu ? menu->currentTruck.get() : nullptr;
    if (!shared::DrivingFlags::inGame || !finder || !truck || finder->correctedPath.size() < 3) return false;
    auto* vehicle = truck->getComponent<VehicleController>();
    auto* body = truck->getComponent<Rigidbody>();
    if (!vehicle || !body) return false;

    const auto& route = finder->correctedPath;
    float left = 0.0f;
    std::size_t i = route.size() - 1;
    // Walks back from the end in whole route points, so the rig lands on a point and not between
    // two. With points 40 m apart, 100 m takes three steps and ends 120 m before the end. A route
    // shorter than `metres` stops at point 1.
    while (i > 1 && left < metres) {
        left += glm::length(route[i].position - route[i - 1].position);
        --i;
    }
    const vec3 lift(0.0f, 0.3f, 0.0f);
    const vec3 at = VXGameManager::toScene(route[i].position) + lift;
    const vec3 ahead = VXGameManager::toScene(route[i + 1].position) + lift;

    GameObject* trailer = menu->currentTrailer.get();
    Rigidbody* trailerBody = trailer ? trailer->getComponent<Rigidbody>() : nullptr;
    // Must be read before resetVehicle moves the truck, or the trailer's place behind it is lost.
    const vec3 relPos = trailerBody ? truck->transform().inverseTransformPoint(trailer->transform().position()) : vec3(0.0f);
    const quat relRot =
        trailerBody ? glm::inverse(truck->transform().rotation()) * trailer->transform().rotation() : quat(1, 0, 0, 0);

    RouteJumpHold* hold = truck->getComponent<RouteJumpHold>();
    if (!hold) hold = truck->addComponent<RouteJumpHold>();
    hold->hold(body, trailerBody);
    // Both points carry the same lift, so it cancels out of the heading.
    const quat rot = math::lookRotation(ahead - at, vec3(0, 1, 0));
    vehicle->resetVehicle(at, rot);
    if (trailerBody) trailerBody->setPositionAndRotation(at + rot * relPos, rot * relRot);
    return true;
}

void RouteJumpHold::hold(Rigidbody* truck, Rigidbody* trailer) {
    // A second jump while held keeps the one release.
    if (holding_) stopSequence(running_);
    holding_ = true;
    truck->setKinematic(true);
    if (trailer) trailer->setKinematic(true);
    running_ = startSequence(release(Ref<Rigidbody>(truck), Ref<Rigidbody>(trailer)));
}

Sequence RouteJumpHold::release(Ref<Rigidbody> truck, Ref<Rigidbody> trailer) {
    co_await waitSeconds(kHoldSeconds);
    // The bodies may be gone after the wait, and a jump without a trailer passes none, so each is
    // checked before use.
    if (Rigidbody* b = truck.get()) b->setKinematic(false);
    if (Rigidbody* b = trailer.get()) b->setKinematic(false);
    holding_ = false;
}

}  // namespace autopilot
