#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/TruckTuning.h"

namespace engine {

// A semi-trailer: a body on braked wheels with no engine, hitched by its kingpin to a truck's
// coupling joint.
class TrailerPhysics {
public:
    TrailerPhysics(PhysicsWorld& world, const TrailerTuning& tuning, const Pose& pose, std::uint64_t userId = 0);
    // Rolls a body someone else made; the body stays theirs.
    TrailerPhysics(PhysicsWorld& world, const TrailerTuning& tuning, BodyHandle body);
    ~TrailerPhysics();
    TrailerPhysics(const TrailerPhysics&) = delete;
    TrailerPhysics& operator=(const TrailerPhysics&) = delete;

    void setBrake(float brake);
    void setHandbrake(float handbrake);
    float brake() const { return brake_; }
    void fixedUpdate(float dt);

    BodyHandle body() const { return body_; }
    std::span<const WheelHandle> wheels() const { return wheels_; }
    const TrailerTuning& tuning() const { return tuning_; }
    glm::vec3 kingpinLocal() const;
    glm::vec3 axleCentreLocal() const;
    // Sideways speed of the axle group's centre over the ground, m/s.
    float axleSidewaysSpeed() const;
    void reset(const Pose& pose);

    // The world was torn down first: let go without touching it.
    void forgetWorld() { worldGone_ = true; }

private:
    void addWheels();
    PhysicsWorld& world_;
    const TrailerTuning& tuning_;
    BodyHandle body_;
    std::vector<WheelHandle> wheels_;
    std::vector<float> maxBrakeTorque_;
    float brake_ = 0.0f;
    float handbrake_ = 0.0f;
    float appliedBrake_ = 0.0f;
    bool ownsBody_ = false;
    bool worldGone_ = false;
};

}  // namespace engine
