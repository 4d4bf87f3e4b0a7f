/*
 * Joins scene objects to the truck and trailer physics. Each fixed step first makes sure that a
 * physics object exists for the current rigid body, then feeds it the inputs and advances it. The
 * truck's step also passes its braking on to the trailer found through the coupling joint. While
 * no physics exists the readouts return a fallback, and disabling or destroying a component drops
 * its physics.
 */
#include "platform/vehicle/VehicleController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TrailerPhysics.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace engine {

namespace {
// Drops vehicle physics made in `world`, which may already be gone at shutdown.
template <class T> void dropPhysics(std::unique_ptr<T>& physics, PhysicsWorld* world) {
    if (!physics) return;
    PhysicsSystem* s = PhysicsSystem::current();
    // With no current system, or a different world, the physics must not touch its old world
    // again; forgetWorld makes the truck's destructor return before it looks up joints or wheels
    // there.
    if (!s || &s->world() != world) physics->forgetWorld();
    physics.reset();
}
}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() { dropPhysics(physics_, world_); }
TrailerController::TrailerController() = default;
TrailerController::~TrailerController() { dropPhysics(physics_, world_); }

void VehicleController::awake() {
    tuning_ = findTruckTuning(tuningId);
    if (!tuning_) {
        Log::error("vehicle '" + gameObject().name() + "': unknown truck tuning '" + tuningId + "', using peperbelt386");
        // Only the pointer falls back; tuningId keeps the unknown text. While tuning_ is null,
        // ensurePhysics makes no physics.
        tuning_ = findTruckTuning("peperbelt386");
    }
}

void VehicleController::ensurePhysics() {
    PhysicsSystem* s = PhysicsSystem::current();
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!s || !rb || !tuning_) {
        dropPhysics(physics_, world_);
        return;
    }
    const BodyHandle body = rb->handle();
    // The physics is tied to one build of the body. A changed build count or a vanished handle
    // means that its wheels belong to a body that is no longer the current one, so it is made
    // anew.
    if (physics_ && rb->buildCount() == bodyBuild_ && s->world().exists(body)) return;
    physics_.reset();
    if (!s->world().exists(body)) return;
    physics_ = std::make_unique<VehiclePhysics>(s->world(), *tuning_, body);
    world_ = &s->world();
    bodyBuild_ = rb->buildCount();
}

void VehicleController::fixedUpdate() {
    ensurePhysics();
    if (!physics_) return;
    physics_->setInputs(inputs_);
    physics_->fixedUpdate(time().fixedDeltaTime);
    if (TrailerController* t = trailer()) {
        // Read after the truck's step, which computes it: throttle 0.6 while rolling back at 2 m/s
        // counts as brake 0.6, so the trailer brakes too.
        t->brakeInput = physics_->serviceBrake();
        t->handbrakeInput = inputs_.handbrake;
    }
}


void VehicleController::onDisable() { dropPhysics(physics_, world_); }

void VehicleController::onCollisionEnter(const Collision& collision) {
    if (onImpact) onImpact(glm::length(collision.relativeVelocity));
}
void VehicleController::onDestroy() { dropPhysics(physics_, world_); }

float VehicleController::speed() const { return physics_ ? physics_->speed() : 0.0f; }
int VehicleController::gear() const { return physics_ ? physics_->gear() : 0; }
float VehicleController::engineRpm() const { return physics_ ? physics_->engineRpm() : 0.0f; }
// Without physics this is the plain pedal value, with no braking from throttle.
float VehicleController::serviceBrake() const { return physics_ ? physics_->serviceBrake() : inputs_.brake; }

float VehicleController::firstWheelSteerAngle() const { return physics_ ? physics_->steerAngleDeg() : 0.0f; }

void VehicleController::resetVehicle(const vec3& position, const quat& rotation) {
    if (Rigidbody* rb = getComponent<Rigidbody>()) {
        rb->setPositionAndRotation(position, rotation);
        rb->setVelocity(vec3(0.0f));
        rb->setAngularVelocity(vec3(0.0f));
    } else {
        transform().setPosition(position);
        transform().setRotation(rotation);
    }
    // Sets the same pose and zero speeds on the physics body and also straightens the steering,
    // which the rigid body does not hold.
    if (physics_) physics_->reset({position, rotation});
    if (onReset) onReset();
}

// Searches afresh on each call, so coupling or uncoupling needs no notice here; the first joint
// whose connected body has a TrailerController wins.
TrailerController* VehicleController::trailer() const {
    std::vector<BallJoint*> joints;
    gameObject().getComponents(joints);
    for (BallJoint* j : joints) {
        if (Rigidbody* connected = j->connectedBody()) {
            if (auto* t = connected->getComponent<TrailerController>()) return t;
        }
    }
    return nullptr;
}

// Follows the truck's rules for reuse and rebuilding, but needs no lookup, since the tuning is a
// member.
void TrailerController::ensurePhysics() {
    PhysicsSystem* s = PhysicsSystem::current();
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!s || !rb) {
        dropPhysics(physics_, world_);
        return;
    }
    const BodyHandle body = rb->handle();
    if (physics_ && rb->buildCount() == bodyBuild_ && s->world().exists(body)) return;
    physics_.reset();
    if (!s->world().exists(body)) return;
    physics_ = std::make_unique<TrailerPhysics>(s->world(), tuning, body);
    world_ = &s->world();
    bodyBuild_ = rb->buildCount();
}

void TrailerController::fixedUpdate() {
    ensurePhysics();
    if (!physics_) return;
    // Both values hold what was last written, as by the truck's fixedUpdate, and are not cleared
    // after the step.
    physics_->setBrake(brakeInput);
    physics_->setHandbrake(handbrakeInput);
    physics_->fixedUpdate(time().fixedDeltaTime);
}

float TrailerController::axleSidewaysSpeed() const { return physics_ ? physics_->axleSidewaysSpeed() : 0.0f; }

void TrailerController::onDisable() { dropPhysics(physics_, world_); }
void TrailerController::onDestroy() { dropPhysics(physics_, world_); }

}  // namespace engine
