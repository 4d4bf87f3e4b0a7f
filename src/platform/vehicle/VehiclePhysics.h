#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/TruckTuning.h"
#include "platform/vehicle/VehicleInputs.h"

namespace engine {

// A truck: one rigid body on raycast wheels, an engine with its automatic gearbox, brakes,
// handbrake and speed-sensitive steering. Tractors carry the coupling joint at their anchor.
// Call fixedUpdate once before every physics step.
class VehiclePhysics {
public:
    VehiclePhysics(PhysicsWorld& world, const TruckTuning& tuning, const Pose& pose, std::uint64_t userId = 0);
    // Drives a body someone else made (a scene object's rigid body): sets its mass and centre of
    // mass from the tuning and hangs the wheels on it; the body stays theirs.
    VehiclePhysics(PhysicsWorld& world, const TruckTuning& tuning, BodyHandle body);
    ~VehiclePhysics();
    VehiclePhysics(const VehiclePhysics&) = delete;
    VehiclePhysics& operator=(const VehiclePhysics&) = delete;

    void setInputs(const VehicleInputs& inputs) { inputs_ = inputs.clamped(); }
    const VehicleInputs& inputs() const { return inputs_; }
    void fixedUpdate(float dt);

    // Along the truck's forward axis, negative when rolling backwards.
    float speed() const;
    int gear() const { return drivetrain_.gear(); }
    float engineRpm() const { return drivetrain_.rpm(); }
    // The service brake actually applied (pedal, or throttle against the rolling direction).
    float serviceBrake() const { return serviceBrake_; }
    float steerAngleDeg() const { return steerAngle_; }
    float maxSteerAngleDeg(float speed) const;

    BodyHandle body() const { return body_; }
    std::span<const WheelHandle> wheels() const { return wheels_; }
    // The coupling joint, present while a trailer is hitched (tractors only).
    JointHandle hitch() const { return hitch_; }
    void coupleTrailer(BodyHandle trailer);
    void uncoupleTrailer();
    glm::vec3 hitchAnchor() const { return hitchAnchor_; }
    // Moves the anchor (truck frame), as the coupling table does per trailer.
    void setHitchAnchor(const glm::vec3& anchor);
    const TruckTuning& tuning() const { return tuning_; }

    // Teleports the truck and stops it dead.
    void reset(const Pose& pose);

    // The world was torn down first: let go without touching it.
    void forgetWorld() { worldGone_ = true; }

private:
    void addWheels();
    PhysicsWorld& world_;
    const TruckTuning& tuning_;
    Drivetrain drivetrain_;
    BodyHandle body_;
    JointHandle hitch_;
    glm::vec3 hitchAnchor_{0.0f};
    std::vector<WheelHandle> wheels_;
    std::vector<float> maxBrakeTorque_;
    std::vector<bool> driven_;
    WheelHandle frontLeft_, frontRight_;
    VehicleInputs inputs_;
    VehicleInputs woken_;
    float serviceBrake_ = 0.0f;
    float steerAngle_ = 0.0f;
    bool ownsBody_ = false;
    bool worldGone_ = false;
};

}  // namespace engine
