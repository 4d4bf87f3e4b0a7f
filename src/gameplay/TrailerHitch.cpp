/*
 * Couples a trailer to a truck by moving the trailer, never the truck. All three parts, joint,
 * kingpin and trailer body, are checked before anything moves, so a failed call leaves both
 * objects where they were.
 */
#include "gameplay/TrailerHitch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace gameplay::trucks {

bool hitchTrailer(GameObject& truck, GameObject& trailer) {
    auto* joint = truck.getComponent<BallJoint>();
    Transform* kingpin = trailer.transform().find("Kingpin");
    auto* body = trailer.getComponent<Rigidbody>();
    if (!joint || !kingpin || !body) {
        Log::error("hitchTrailer: '" + truck.name() + "' has no coupling joint or '" + trailer.name() + "' no kingpin");
        return false;
    }
    const quat rotation = truck.transform().rotation();
    const vec3 anchor = truck.transform().transformPoint(joint->anchor);
    // With no rotation, an anchor at z = -2 and a kingpin at local z = 4 put the trailer's origin
    // at -6, so the kingpin lands on -2.
    const vec3 position = anchor - rotation * kingpin->localPosition();
    body->setPositionAndRotation(position, rotation);
    trailer.transform().setPositionAndRotation(position, rotation);
    joint->setConnectedBody(body);
    return true;
}

}  // namespace gameplay::trucks
