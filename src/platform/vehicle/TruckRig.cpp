/*
 * Builds a truck with its optional trailer and keeps the two acting as one vehicle. The truck
 * comes first, because the trailer's place is worked out from its hitch anchor, and only then are
 * they coupled. Each step the truck updates and its brakes are copied to the trailer; reset, hold
 * and speed changes likewise reach both bodies.
 */
#include "platform/vehicle/TruckRig.h"

#include <cmath>

namespace engine {

namespace {

float headingOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

}  // namespace

TruckRig::TruckRig(PhysicsWorld& world, const TruckTuning& tuning, const Pose& pose, std::uint64_t userId)
    : world_(world) {
    truck_ = std::make_unique<VehiclePhysics>(world, tuning, pose, userId);
    if (tuning.hasTrailer()) {
        trailer_ = std::make_unique<TrailerPhysics>(world, tuning.trailer, trailerPoseBehind(pose), userId);
        truck_->coupleTrailer(trailer_->body());
    }
}

Pose TruckRig::trailerPoseBehind(const Pose& truckPose) const {
    // The constructor calls this before trailer_ exists, so the tuning is asked as well.
    if (!trailer_ && !truck_->tuning().hasTrailer()) return truckPose;
    const glm::vec3 anchor = truckPose.transformPoint(truck_->hitchAnchor());
    const glm::vec3 kingpin{0.0f, truck_->tuning().trailer.kingpinHeight, -truck_->tuning().trailer.kingpinSetback};
    // Solves for the trailer origin that puts the kingpin exactly on the anchor, with both bodies
    // facing the same way.
    return {anchor - truckPose.rotation * kingpin, truckPose.rotation};
}

void TruckRig::fixedUpdate(float dt) {
    // The truck goes first so that the trailer gets the service brake as it stands after this
    // update.
    truck_->fixedUpdate(dt);
    if (trailer_) {
        trailer_->setBrake(truck_->serviceBrake());
        trailer_->setHandbrake(truck_->inputs().handbrake);
        trailer_->fixedUpdate(dt);
    }
}

float TruckRig::hitchAngleDeg() const {
    if (!trailer_) return 0.0f;
    // The difference of two headings can pass half a turn, so it is wrapped: 170 minus -170
    // degrees is 340, which becomes -20.
    float d = headingOf(world_.pose(trailer_->body()).rotation) - headingOf(world_.pose(truck_->body()).rotation);
    while (d > 3.14159265f) d -= 6.2831853f;
    while (d < -3.14159265f) d += 6.2831853f;
    return d * 57.29577951f;
}

void TruckRig::holdTrailer() {
    if (!trailer_) return;
    const Pose truckPose = world_.pose(truck_->body());
    const Pose trailerPose = world_.pose(trailer_->body());
    const glm::quat inv = glm::inverse(truckPose.rotation);
    // The offset is taken in the truck's frame from where the trailer stands now, so a bent hitch
    // stays bent while held.
    world_.follow(trailer_->body(), truck_->body(),
                  {inv * (trailerPose.position - truckPose.position), glm::normalize(inv * trailerPose.rotation)});
}

void TruckRig::releaseTrailer() {
    // Does nothing for a trailer that isn't held.
    if (trailer_ && world_.isKinematic(trailer_->body())) world_.setKinematic(trailer_->body(), false);
}

void TruckRig::reset(const Pose& truckPose) {
    truck_->reset(truckPose);
    if (trailer_) trailer_->reset(trailerPoseBehind(truckPose));
}

void TruckRig::setForwardSpeed(float speed) {
    const glm::vec3 f = world_.pose(truck_->body()).rotation * glm::vec3(0, 0, 1);
    // Both bodies get the same velocity along the truck's heading, so the joint isn't pulled when
    // they stand in line. Spin is left as it was.
    world_.setVelocity(truck_->body(), f * speed);
    if (trailer_) world_.setVelocity(trailer_->body(), f * speed);
}

}  // namespace engine
