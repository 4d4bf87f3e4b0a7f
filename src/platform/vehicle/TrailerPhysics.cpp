/*
 * Puts a trailer's wheels on a physics body, either one it creates or one handed to it, and brakes
 * them every step. Both constructors end in addWheels(), which fills the wheel and brake torque
 * lists in parallel; setBrake() and setHandbrake() only store values, and fixedUpdate() applies
 * them. The tuning and the world are held by reference, so both must outlive the trailer unless
 * forgetWorld() is called before the world goes.
 */
#include "platform/vehicle/TrailerPhysics.h"

#include <algorithm>

#include "platform/vehicle/AxleLoads.h"
#include "platform/vehicle/TruckWheel.h"

namespace engine {

namespace {

constexpr float kTrailerWheelRadius = 0.45f;
constexpr float kAxleSpacing = 1.31f;
constexpr float kTrailerTrack = 2.05f;

}  // namespace

TrailerPhysics::TrailerPhysics(PhysicsWorld& world, const TrailerTuning& t, const Pose& pose, std::uint64_t userId)
    : world_(world), tuning_(t) {
    BodyDesc desc;
    const float floor = t.kingpinHeight;
    // The body's origin is on the ground at the trailer's front edge, so the box reaches back from
    // z = 0 to -length and up from kingpin height to the roof.
    desc.colliders.push_back(CollisionShape::box({1.25f, (t.height - floor) * 0.5f, t.length * 0.5f},
                                           {0.0f, floor + (t.height - floor) * 0.5f, -t.length * 0.5f}));
    desc.mass = t.mass;
    desc.centerOfMass = {0.0f, t.comHeight, -t.length * 0.5f};
    desc.pose = pose;
    desc.tag = "Vehicle";
    desc.userId = userId;
    desc.interpolation = Interpolation::Interpolate;
    desc.angularDamping = 0.1f;
    body_ = world.createBody(desc);
    ownsBody_ = true;
    addWheels();
}

TrailerPhysics::TrailerPhysics(PhysicsWorld& world, const TrailerTuning& t, BodyHandle body)
    : world_(world), tuning_(t), body_(body) {
    // The given body keeps its colliders and pose; only mass and centre of mass are replaced, to
    // match the tuning the wheels are sized from.
    world.setMass(body_, t.mass);
    world.setCenterOfMass(body_, {0.0f, t.comHeight, -t.length * 0.5f});
    addWheels();
}

void TrailerPhysics::addWheels() {
    PhysicsWorld& world = world_;
    const TrailerTuning& t = tuning_;
    const float perWheel = trailerAxleLoads(t).rear / static_cast<float>(2 * std::max(t.axles, 1));
    const glm::vec3 centre = axleCentreLocal();
    for (int i = 0; i < std::max(t.axles, 1); ++i) {
        // Axles spread evenly about the group's centre: three of them sit at -1.31, 0 and +1.31 m
        // from it.
        const float z = centre.z + (static_cast<float>(i) - 0.5f * static_cast<float>(t.axles - 1)) * kAxleSpacing;
        for (float x : {-kTrailerTrack * 0.5f, kTrailerTrack * 0.5f}) {
            wheels_.push_back(world.addWheel(body_, truckWheel(x, z, kTrailerWheelRadius, perWheel)));
            maxBrakeTorque_.push_back(truckBrakeTorque(kTrailerWheelRadius, perWheel));
        }
    }
}

TrailerPhysics::~TrailerPhysics() {
    // Must come first, since world_ no longer refers to a live object once the world is gone.
    if (worldGone_) return;
    if (ownsBody_ && world_.exists(body_)) world_.destroyBody(body_);
    if (!ownsBody_) {
        // A borrowed body lives on, so the wheels added to it have to be taken off one by one.
        for (WheelHandle w : wheels_) {
            if (world_.exists(w)) world_.removeWheel(w);
        }
    }
}

glm::vec3 TrailerPhysics::kingpinLocal() const { return {0.0f, tuning_.kingpinHeight, -tuning_.kingpinSetback}; }

glm::vec3 TrailerPhysics::axleCentreLocal() const {
    return {0.0f, 0.0f, -tuning_.kingpinSetback - tuning_.kingpinToAxles};
}

// NaN fails the comparison with itself and becomes zero; clamp alone would let it through to the
// wheels.
void TrailerPhysics::setBrake(float brake) { brake_ = std::clamp(brake == brake ? brake : 0.0f, 0.0f, 1.0f); }
void TrailerPhysics::setHandbrake(float handbrake) {
    handbrake_ = std::clamp(handbrake == handbrake ? handbrake : 0.0f, 0.0f, 1.0f);
}

void TrailerPhysics::fixedUpdate(float) {
    // The stronger brake wins and the two don't add up: 0.3 and 0.5 give 0.5.
    const float b = std::max(brake_, handbrake_);
    for (std::size_t i = 0; i < wheels_.size(); ++i) world_.setWheelBrakeTorque(wheels_[i], b * maxBrakeTorque_[i]);
    // A sleeping trailer has to wake to feel a changed brake. One held kinematically is left
    // alone.
    if (b != appliedBrake_ && !world_.isKinematic(body_)) world_.wake(body_);
    appliedBrake_ = b;
}

float TrailerPhysics::axleSidewaysSpeed() const {
    const Pose p = world_.pose(body_);
    const glm::vec3 v = world_.pointVelocity(body_, p.transformPoint(axleCentreLocal()));
    return glm::dot(v, p.rotation * glm::vec3(1, 0, 0));
}

void TrailerPhysics::reset(const Pose& pose) {
    world_.setPose(body_, pose);
    world_.setVelocity(body_, glm::vec3(0.0f));
    world_.setAngularVelocity(body_, glm::vec3(0.0f));
}

}  // namespace engine
