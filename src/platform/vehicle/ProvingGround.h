#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/TruckRig.h"

namespace engine {

// A flat test road and one truck (with its trailer) on it, driven by scripted manoeuvres that
// measure how the truck feels. Headless and deterministic: fixed 0.02 s steps.
class ProvingGround {
public:
    // splitAtZ > 0 builds the road from two meshes meeting at that z.
    explicit ProvingGround(const TruckTuning& tuning, float splitAtZ = 0.0f);

    PhysicsWorld& world() { return world_; }
    TruckRig& rig() { return *rig_; }
    void step(const VehicleInputs& inputs);
    float time() const { return time_; }
    glm::vec3 truckPosition();
    // Rear axle group centre, where the truck pivots.
    glm::vec3 truckRearAxle();
    float headingDeg();

    // Pure-pursuit steering along a polyline in the ground plane (x, z), at a target speed.
    VehicleInputs follow(const std::vector<glm::vec2>& path, float targetSpeed);

private:
    PhysicsWorld world_;
    std::unique_ptr<TruckRig> rig_;
    float time_ = 0.0f;
    std::size_t pathCursor_ = 0;
    float speedIntegral_ = 0.0f;
};

// The feel figures, each from its own manoeuvre.
struct FeelFigures {
    float zeroTo80S = 0.0f;  // infinity when 80 km/h is never reached
    float topSpeedKmh = 0.0f;
    float brakeFrom80M = 0.0f;
    float brakeHitchMaxDeg = 0.0f;
};

// 0-80 km/h at full throttle, then a full brake from 80 km/h, then the governed top speed.
FeelFigures measureFeel(const TruckTuning& tuning);
float measureTopSpeed(const TruckTuning& tuning);

struct JunctionTurnResult {
    float hitchMaxDeg = 0.0f;
    float settleDistanceM = 0.0f;  // after the turn, until the hitch stays under 5 degrees
};
// A 90 degree right turn of 15 m radius at 20 km/h.
JunctionTurnResult junctionTurn(const TruckTuning& tuning);
// Largest sideways speed of the trailer axle in a steady 30 m radius turn at 30 km/h.
float steadyTurnTrailerSlip(const TruckTuning& tuning);
// How far the truck creeps standing on flat road for the given time, metres.
float restDrift(const TruckTuning& tuning, float seconds);
// Speed lost crossing the seam between two road meshes at 50 km/h, as a fraction, compared
// with the same run on one mesh.
float seamSpeedLoss(const TruckTuning& tuning);

}  // namespace engine
