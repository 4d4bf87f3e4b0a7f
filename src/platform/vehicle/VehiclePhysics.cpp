/*
 * Simulates a truck as one rigid body on raycast wheels. Both constructors end in addWheels, which
 * derives springs and brake limits from the static axle loads and marks the rear wheels as driven.
 * Each fixedUpdate turns the stored inputs into a brake level and an engine demand, spreads the
 * torques over the wheels, steers the front pair, adds air drag and wakes the body when needed. A
 * ball joint holds the trailer, and the destructor leaves a borrowed body in place.
 */
#include "platform/vehicle/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/AxleLoads.h"
#include "platform/vehicle/TruckWheel.h"

namespace engine {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kRearAxleSpacing = 1.35f;
constexpr float kMaxSteerLowSpeed = 35.0f;
constexpr float kSteerSpeedRef = 8.0f;  // m/s at which the lock halves
constexpr float kSteerRate = 80.0f;     // degrees per second at the road wheels
constexpr float kDragArea = 6.0f;       // Cd times frontal area, m^2

}  // namespace

VehiclePhysics::VehiclePhysics(PhysicsWorld& world, const TruckTuning& tuning, const Pose& pose, std::uint64_t userId)
    : world_(world), tuning_(tuning), drivetrain_(tuning.powerKw, tuning.wheelRadius) {
    BodyDesc desc;
    const float floor = 0.75f;
    // The box starts 0.75 m above the ground. For height 4 its half height is 1.625 and its centre
    // y 2.375; along z it runs from 0 at the bumper to -length.
    desc.colliders.push_back(CollisionShape::box({1.25f, (tuning.height - floor) * 0.5f, tuning.length * 0.5f},
                                           {0.0f, floor + (tuning.height - floor) * 0.5f, -tuning.length * 0.5f}));
    desc.mass = tuning.mass;
    desc.centerOfMass = tuning.centerOfMass;
    desc.pose = pose;
    desc.tag = "Vehicle";
    desc.userId = userId;
    desc.interpolation = Interpolation::Interpolate;
    desc.angularDamping = 0.1f;
    body_ = world.createBody(desc);
    ownsBody_ = true;
    addWheels();
}

VehiclePhysics::VehiclePhysics(PhysicsWorld& world, const TruckTuning& tuning, BodyHandle body)
    : world_(world), tuning_(tuning), drivetrain_(tuning.powerKw, tuning.wheelRadius), body_(body) {
    world.setMass(body_, tuning.mass);
    world.setCenterOfMass(body_, tuning.centerOfMass);
    addWheels();
}

void VehiclePhysics::addWheels() {
    PhysicsWorld& world = world_;
    const TruckTuning& tuning = tuning_;

    const AxleLoads loads = truckAxleLoads(tuning);
    const float half = tuning.track * 0.5f;
    const float r = tuning.wheelRadius;
    auto add = [&](float x, float z, float load, bool driven) {
        // wheels_, maxBrakeTorque_ and driven_ must grow together, since fixedUpdate reads all
        // three with one index.
        wheels_.push_back(world.addWheel(body_, truckWheel(x, z, r, load)));
        maxBrakeTorque_.push_back(truckBrakeTorque(r, load));
        driven_.push_back(driven);
    };
    add(-half, tuning.frontAxleZ, loads.front * 0.5f, false);
    frontLeft_ = wheels_.back();
    add(half, tuning.frontAxleZ, loads.front * 0.5f, false);
    frontRight_ = wheels_.back();
    const float rearCentre = tuning.frontAxleZ - tuning.wheelbase;
    const int n = std::max(tuning.rearAxles, 1);
    const float perWheel = loads.rear / static_cast<float>(2 * n);
    for (int i = 0; i < n; ++i) {
        // Spreads the axles evenly about the group's centre: offset 0 for one axle, -0.675 and
        // 0.675 for two, -1.35, 0 and 1.35 for three.
        const float z = rearCentre + (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * kRearAxleSpacing;
        add(-half, z, perWheel, true);
        add(half, z, perWheel, true);
    }

    hitchAnchor_ = tuning.hitchAnchor;
}

void VehiclePhysics::coupleTrailer(BodyHandle trailer) {
    if (!tuning_.hasTrailer() || !world_.exists(trailer)) return;
    if (world_.exists(hitch_)) {
        world_.setJointConnectedBody(hitch_, trailer);
        return;
    }
    BallJointDesc j;
    j.body = body_;
    j.anchor = hitchAnchor_;
    j.connectedBody = trailer;
    j.limits = {90.0f, 25.0f, 12.0f};
    hitch_ = world_.createBallJoint(j);
}

void VehiclePhysics::uncoupleTrailer() {
    if (world_.exists(hitch_)) world_.destroyJoint(hitch_);
    hitch_ = {};
}

void VehiclePhysics::setHitchAnchor(const glm::vec3& anchor) {
    hitchAnchor_ = anchor;
    if (world_.exists(hitch_)) world_.setJointAnchor(hitch_, anchor);
}

VehiclePhysics::~VehiclePhysics() {
    if (worldGone_) return;
    if (world_.exists(hitch_)) world_.destroyJoint(hitch_);
    if (ownsBody_ && world_.exists(body_)) world_.destroyBody(body_);
    // A borrowed body lives on, so the wheels hung on it must be taken off one by one.
    if (!ownsBody_) {
        for (WheelHandle w : wheels_) {
            if (world_.exists(w)) world_.removeWheel(w);
        }
    }
}

float VehiclePhysics::speed() const {
    const Pose p = world_.pose(body_);
    return glm::dot(world_.velocity(body_), p.rotation * glm::vec3(0, 0, 1));
}

float VehiclePhysics::maxSteerAngleDeg(float v) const {
    // Gives 35 degrees at rest, 17.5 at 8 m/s and 8.75 at 24 m/s; the sign of the speed does not
    // matter.
    return kMaxSteerLowSpeed * kSteerSpeedRef / (kSteerSpeedRef + std::abs(v));
}

void VehiclePhysics::fixedUpdate(float dt) {
    if (world_.isKinematic(body_)) return;
    const float v = speed();
    const VehicleInputs& in = inputs_;

    // Throttle against the rolling direction brakes first; only a (nearly) stopped truck
    // changes direction.
    float demand = 0.0f;
    bool reverse = false;
    float brake = in.brake;
    if (in.throttle > 0.0f) {
        // At v = -2 with throttle 0.6 and pedal 0.2, brake becomes 0.6 and demand stays 0. From
        // -0.5 upwards the same throttle drives.
        if (v < -0.5f) brake = std::max(brake, in.throttle);
        else demand = in.throttle;
    } else if (in.throttle < 0.0f) {
        if (v > 0.5f) brake = std::max(brake, -in.throttle);
        else {
            demand = -in.throttle;
            reverse = true;
        }
    }
    serviceBrake_ = brake;
    const float torque = drivetrain_.update(dt, demand, reverse, v);
    // At least 2, as addWheels makes one driven pair or more, so the torque split below cannot
    // divide by zero.
    const auto drivenCount = static_cast<float>(std::count(driven_.begin(), driven_.end(), true));

    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        world_.setWheelMotorTorque(wheels_[i], driven_[i] ? torque / drivenCount : 0.0f);
        float b = brake * maxBrakeTorque_[i];
        // The handbrake works on the driven rear wheels only and adds to the pedal: both at 1 give
        // 2.5 times the wheel's maxBrakeTorque_.
        if (driven_[i]) b += in.handbrake * maxBrakeTorque_[i] * 1.5f;
        world_.setWheelBrakeTorque(wheels_[i], b);
    }

    const float target = in.steering * maxSteerAngleDeg(v);
    const float maxStep = kSteerRate * dt;
    // Limits the change per step: with dt 0.02 it is 1.6 degrees, so going from straight to full
    // lock at rest takes 22 steps.
    steerAngle_ += std::clamp(target - steerAngle_, -maxStep, maxStep);
    // Ackermann: the inner wheel turns tighter about the rear axle group's centre.
    float left = steerAngle_, right = steerAngle_;
    if (std::abs(steerAngle_) > 0.01f) {
        const float L = tuning_.wheelbase;
        const float radius = L / std::tan(std::abs(steerAngle_) / kRadToDeg);
        // With L 4, track 2 and 30 degrees, radius is 6.93, the inner wheel gets about 34.0
        // degrees and the outer 26.8. The 0.5 floor keeps the divisor positive when the turning
        // centre comes close to the inner wheel or inside the track.
        const float inner = std::atan(L / std::max(radius - tuning_.track * 0.5f, 0.5f)) * kRadToDeg;
        const float outer = std::atan(L / (radius + tuning_.track * 0.5f)) * kRadToDeg;
        const float s = steerAngle_ > 0.0f ? 1.0f : -1.0f;
        left = s * (s > 0.0f ? outer : inner);
        right = s * (s > 0.0f ? inner : outer);
    }
    world_.setWheelSteerAngle(frontLeft_, left);
    world_.setWheelSteerAngle(frontRight_, right);

    const glm::vec3 vel = world_.velocity(body_);
    const float speedSq = glm::dot(vel, vel);
    // Drag acts against the motion and grows with the square of speed: 3.6 times v squared, so
    // 1440 N at 20 m/s.
    if (speedSq > 0.01f) world_.addForce(body_, -vel * std::sqrt(speedSq) * (0.5f * 1.2f * kDragArea));
    // A sleeping truck wakes when the driver does something new.
    if (demand > 0.0f || in.brake != woken_.brake || in.handbrake != woken_.handbrake ||
        in.steering != woken_.steering)
        world_.wake(body_);
    // Compared in the next step, so a held brake or steering does not keep waking the truck, while
    // engine demand does.
    woken_ = in;
}

void VehiclePhysics::reset(const Pose& pose) {
    world_.setPose(body_, pose);
    world_.setVelocity(body_, glm::vec3(0.0f));
    world_.setAngularVelocity(body_, glm::vec3(0.0f));
    steerAngle_ = 0.0f;
}

}  // namespace engine
