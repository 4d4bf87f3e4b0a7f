/*
 * Moves the truck, and a trailer joined to it, to a pose taken from the waypoint network.
 * ResetVehicle() makes both bodies kinematic, places them, clears their velocities and pauses the
 * traffic. It then schedules Contador(), which makes the bodies dynamic again and restarts the
 * traffic; with the truck flag off, that call is not scheduled here.
 */
#include "controls/TruckReset.h"

#include <limits>

#include "shared/WorldFrame.h"
#include "navigation/PathFinder.h"
#include "platform/core/Log.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;
using navigation::PathFinder;

namespace {

// Null stands for "no trailer", also when the truck has no joint at all.
Rigidbody* trailerBody(GameObject& truck) {
    auto* joint = truck.getComponent<BallJoint>();
    return joint ? joint->connectedBody() : nullptr;
}

// Waypoints are converted to the scene frame first, so that they compare with the truck's
// position. Returns -1 for an empty network; on a tie the lower index wins.
int nearestWaypoint(vec3 scenePosition) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < PathFinder::path.size(); ++i) {
        const float d = glm::length(shared::WorldFrame::toScene(PathFinder::path[i].position) - scenePosition);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

TruckReset::Pose TruckReset::resetPose() const {
    const auto& path = PathFinder::path;
    const int count = static_cast<int>(path.size());
    int index = PathFinder::lastWaypoint;
    // A negative or outdated index falls back to the nearest waypoint, which is -1 when the path
    // is empty.
    if (index < 0 || index >= count) index = nearestWaypoint(transform().position());
    if (index < 0) {
        // No network: upright where it stands, same heading.
        const float yaw = math::toEuler(transform().rotation()).y;
        // Only the yaw is kept; dropping pitch and roll is what stands an overturned truck up.
        return {transform().position() + vec3(0.0f, 0.5f, 0.0f), math::fromEuler({0.0f, yaw, 0.0f}), -1};
    }
    // A curve start is no place to stand: take the waypoint where the curve ends. The guard stops
    // a looped chain of curves.
    for (int guard = 0; guard < count && path[static_cast<std::size_t>(index)].bezier; ++guard) {
        const int next = path[static_cast<std::size_t>(index)].next;
        // A curve without a valid successor is used as it is.
        if (next < 0 || next >= count) break;
        index = next;
    }
    const auto& wp = path[static_cast<std::size_t>(index)];
    return {shared::WorldFrame::toScene(wp.position) + vec3(0.0f, 0.2f, 0.0f), math::fromEuler(wp.rotation), index};
}

void TruckReset::ResetVehicle() {
    GameObject& self = gameObject();
    auto* body = getComponent<Rigidbody>();
    if (!body) {
        Log::error("TruckReset: '" + self.name() + "' has no rigid body to reset");
        return;
    }
    // Made kinematic before the move, so that the physics does not push the bodies while they are
    // being placed.
    body->setKinematic(true);
    Rigidbody* trailer = trailerBody(self);
    if (trailer) trailer->setKinematic(true);

    const Pose pose = resetPose();
    // Has to come before the trailer is placed, because the coupling point is worked out from this
    // transform.
    self.transform().setPositionAndRotation(pose.position, pose.rotation);
    if (auto* vehicle = getComponent<VehicleController>()) vehicle->resetVehicle(pose.position, pose.rotation);
    else body->setPositionAndRotation(pose.position, pose.rotation);
    body->setVelocity(vec3(0.0f));
    body->setAngularVelocity(vec3(0.0f));

    if (trailer) {
        // Straight behind the truck with its kingpin on the coupling.
        auto* joint = getComponent<BallJoint>();
        GameObject& t = trailer->gameObject();
        // The joint needs no check here: the trailer was found through it.
        const vec3 anchor = self.transform().transformPoint(joint->anchor);
        const Transform* kingpin = t.transform().find("Kingpin");
        const vec3 kingpinLocal = kingpin ? kingpin->localPosition() : vec3(0.0f);
        // The trailer takes the truck's rotation, so its origin lies one rotated kingpin offset
        // away from the coupling. Unrotated, with the coupling at z = 10 and the kingpin at local
        // z = 4, the origin goes to z = 6.
        const vec3 position = anchor - pose.rotation * kingpinLocal;
        t.transform().setPositionAndRotation(position, pose.rotation);
        trailer->setPositionAndRotation(position, pose.rotation);
        trailer->setVelocity(vec3(0.0f));
        trailer->setAngularVelocity(vec3(0.0f));
    }
    if (pauseTraffic) pauseTraffic();
    ++resets;
    lastResetPosition = pose.position;
    lastResetWaypoint = pose.waypoint;
    if (!truck) return;
    pending_ = true;
    // A second reset within the 0.1 s starts the wait again instead of leaving two releases
    // pending.
    cancelInvoke();
    invoke(&TruckReset::Contador, 0.1f);
}

void TruckReset::Contador() {
    pending_ = false;
    if (auto* body = getComponent<Rigidbody>()) body->setKinematic(false);
    if (Rigidbody* trailer = trailerBody(gameObject())) {
        trailer->setKinematic(false);
        Transform& t = trailer->transform();
        // A trailer still parented to the truck would be carried along by the truck's transform as
        // well as by the joint.
        if (t.parent() == &transform()) t.setParent(nullptr, true);
    }
    if (restartTraffic) restartTraffic();
}
