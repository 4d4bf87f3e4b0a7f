#pragma once

#include <cstdint>
#include <memory>

#include "platform/vehicle/TrailerPhysics.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace engine {

// A truck from the tuning table together with its trailer when it pulls one: builds both,
// hitches them, and passes the truck's brakes on to the trailer every step.
class TruckRig {
public:
    TruckRig(PhysicsWorld& world, const TruckTuning& tuning, const Pose& pose, std::uint64_t userId = 0);

    VehiclePhysics& truck() { return *truck_; }
    const VehiclePhysics& truck() const { return *truck_; }
    TrailerPhysics* trailer() { return trailer_.get(); }
    const TrailerPhysics* trailer() const { return trailer_.get(); }

    void setInputs(const VehicleInputs& inputs) { truck_->setInputs(inputs); }
    // Call once before every physics step.
    void fixedUpdate(float dt);

    // Trailer heading minus truck heading about the vertical, degrees; 0 without a trailer.
    float hitchAngleDeg() const;
    // Where the trailer stands straight behind a truck at truckPose, kingpin on the anchor.
    Pose trailerPoseBehind(const Pose& truckPose) const;

    // The trailer rides kinematically with the truck (the garage) until released.
    void holdTrailer();
    void releaseTrailer();
    // Truck to pose, trailer straight behind it, both stopped.
    void reset(const Pose& truckPose);
    // Both bodies moving forward at speed, m/s (scenario set-up).
    void setForwardSpeed(float speed);

private:
    PhysicsWorld& world_;
    std::unique_ptr<VehiclePhysics> truck_;
    std::unique_ptr<TrailerPhysics> trailer_;
};

}  // namespace engine
