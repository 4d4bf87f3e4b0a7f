/*
 * Models vehicle wheels as suspension rays hung from rigid bodies rather than as bodies of their
 * own. Setters store torque, brake and steering in a wheel's record; once per step updateWheels
 * reads them, casts the rays, and turns compression and contact sliding into forces that Bullet
 * integrates in the stepSimulation call that follows. The results stay in WheelState, which
 * wheelState and wheelPose read back. Two counters, wheelChanges and bodyChanges, tell
 * listWheelsAtWork when its cached list is out of date, so code that alters what the list depends
 * on must raise one of them.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadPerSecToRpm = 9.549296585513721f;

// Mass the contact point presents along dir: how hard a force must push to change that
// point's speed by a given amount in one step.
float effectiveMass(const btRigidBody& rb, const btVector3& rel, const btVector3& dir) {
    const btVector3 rxd = rel.cross(dir);
    // The angular factor zeroes locked axes, so a body that cannot turn about an axis presents
    // more mass there. With rel at the centre of mass the angular part vanishes and the result is
    // the plain mass.
    const btVector3 angular = (rb.getInvInertiaTensorWorld() * rxd * rb.getAngularFactor()).cross(rel);
    const float inv = rb.getInvMass() + dir.dot(angular);
    // A body with no inverse mass or inertia gives 0, which turns the forces computed from it into
    // 0 instead of dividing by zero.
    return inv > 1e-9f ? 1.0f / inv : 0.0f;
}

}  // namespace

// A kinematic body is accepted: its wheels are stored but left out of the work list until it
// becomes dynamic. Failure returns an empty handle.
WheelHandle PhysicsWorld::addWheel(BodyHandle body, const WheelDesc& desc) {
    Impl& w = *impl_;
    const BodyRecord* b = w.bodies.get(body);
    if (!b || b->isStatic) {
        Log::error("physics: a wheel collider needs a living, movable body");
        return {};
    }
    WheelRecord rec;
    rec.body = body;
    rec.desc = desc;
    // Later code divides by the radius, so it is kept above zero here once instead of being
    // checked at each use.
    rec.desc.radius = std::max(desc.radius, 0.01f);
    rec.desc.suspensionTravel = std::max(desc.suspensionTravel, 0.01f);
    ++w.wheelChanges;
    return w.wheels.add(std::move(rec));
}

void PhysicsWorld::removeWheel(WheelHandle h) {
    if (!impl_->wheels.get(h)) return;
    impl_->wheels.remove(h);
    ++impl_->wheelChanges;
}

bool PhysicsWorld::exists(WheelHandle h) const { return impl_->wheels.get(h) != nullptr; }

void PhysicsWorld::setWheelMotorTorque(WheelHandle h, float nm) {
    if (WheelRecord* r = impl_->wheels.get(h)) {
        // Only a new, non-zero torque wakes the body, so sending the same value every frame lets a
        // parked vehicle sleep. wake needs a living body, which holds because destroyBody removes
        // a body's wheels along with it.
        if (nm != r->state.motorTorque && nm != 0.0f) wake(r->body);
        r->state.motorTorque = nm;
    }
}

void PhysicsWorld::setWheelBrakeTorque(WheelHandle h, float nm) {
    if (WheelRecord* r = impl_->wheels.get(h)) r->state.brakeTorque = std::max(nm, 0.0f);
}

void PhysicsWorld::setWheelSteerAngle(WheelHandle h, float degrees) {
    if (WheelRecord* r = impl_->wheels.get(h)) {
        // Steering noise up to 0.01 degrees does not wake the body, though the angle is stored
        // either way.
        if (std::abs(degrees - r->state.steerAngle) > 0.01f) wake(r->body);
        r->state.steerAngle = degrees;
    }
}

const WheelState& PhysicsWorld::wheelState(WheelHandle h) const {
    // A dead handle yields this shared default, so callers get a valid reference without checking
    // first.
    static const WheelState none;
    const WheelRecord* r = impl_->wheels.get(h);
    return r ? r->state : none;
}

const WheelDesc& PhysicsWorld::wheelDesc(WheelHandle h) const {
    static const WheelDesc none;
    const WheelRecord* r = impl_->wheels.get(h);
    return r ? r->desc : none;
}

Pose PhysicsWorld::wheelPose(WheelHandle h) const {
    const WheelRecord* r = impl_->wheels.get(h);
    if (!r || !exists(r->body)) return {};
    const Pose body = pose(r->body);
    // Full compression puts the wheel centre at the mount point, full extension puts it
    // suspensionTravel below. With travel 0.3 and compression 0.1 the centre hangs 0.2 under the
    // mount.
    const float drop = r->desc.suspensionTravel - r->state.compression;
    const glm::vec3 centre = body.transformPoint(r->desc.mountPoint - glm::vec3(0.0f, drop, 0.0f));
    const glm::quat steer = glm::angleAxis(r->state.steerAngle * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat spin = glm::angleAxis(r->state.spinAngle, glm::vec3(1, 0, 0));
    // Read right to left: the wheel spins about its axle, the spinning wheel is steered about the
    // body's up axis, then the body's rotation carries both.
    return {centre, glm::normalize(body.rotation * steer * spin)};
}

// Collects the slots of wheels on living, non-kinematic bodies and, once each, the slots of those
// bodies. It keeps indices and returns early while both counters match the last build.
void PhysicsWorld::Impl::listWheelsAtWork() {
    WheelsAtWork& work = wheelsAtWork;
    if (work.wheelsAt == wheelChanges && work.bodiesAt == bodyChanges) return;
    work.wheels.clear();
    work.bodies.clear();
    for (std::uint32_t i = 0; i < wheels.capacity(); ++i) {
        WheelRecord* wr = wheels.atIndex(i);
        BodyRecord* b = wr ? bodies.get(wr->body) : nullptr;
        if (!b) continue;
        // A kinematic body's wheels stand on nothing until it drives on its own again.
        if (b->kinematic) {
            wr->state.grounded = false;
            continue;
        }
        work.wheels.push_back(i);
        work.bodies.push_back(wr->body.index);
    }
    // unique drops only neighbouring duplicates, so the sort has to come first; a car with four
    // wheels was pushed four times.
    std::sort(work.bodies.begin(), work.bodies.end());
    work.bodies.erase(std::unique(work.bodies.begin(), work.bodies.end()), work.bodies.end());
    work.wheelsAt = wheelChanges;
    work.bodiesAt = bodyChanges;
}

// Runs right after recordPreStep, before anything moves a body: a body's pose is the one taken
// there.
void PhysicsWorld::Impl::updateWheels(float dt) {
    listWheelsAtWork();
    const WheelsAtWork& work = wheelsAtWork;
    // Pass 1: suspension rays, and how many wheels of each body stand on something.
    for (const std::uint32_t i : work.bodies) bodies.atIndex(i)->groundedWheels = 0;
    for (const std::uint32_t i : work.wheels) {
        WheelRecord* wr = wheels.atIndex(i);
        BodyRecord* b = bodies.get(wr->body);
        WheelState& s = wr->state;
        if (b->rb->getActivationState() == ISLAND_SLEEPING) {
            // A sleeping body keeps the contact of its last awake step, so no ray is cast but the
            // wheel still counts.
            if (s.grounded) ++b->groundedWheels;
            continue;
        }
        const Pose& pose = b->previousPose;
        const glm::vec3 up = pose.rotation * glm::vec3(0, 1, 0);
        const glm::vec3 mount = pose.transformPoint(wr->desc.mountPoint);
        const float reach = wr->desc.suspensionTravel + wr->desc.radius;
        const btVector3 from = toBt(mount);
        const btVector3 to = toBt(mount - up * reach);
        const WheelHit ray = castWheelRay(*wr, from, to, b->rb.get());
        s.grounded = ray.object != nullptr;
        if (!s.grounded) {
            s.compression = 0.0f;
            s.load = 0.0f;
            s.groundBody = {};
            continue;
        }
        // With travel 0.3 and radius 0.4 the reach is 0.7; a hit at fraction 0.8 is 0.56 away,
        // leaving length 0.16 and compression 0.14. A hit closer than the radius clamps to length
        // 0, full compression.
        const float length = std::clamp(ray.fraction * reach - wr->desc.radius, 0.0f,
                                        wr->desc.suspensionTravel);
        s.compression = wr->desc.suspensionTravel - length;
        s.contactPoint = toGlm(ray.point);
        s.contactNormal = glm::normalize(toGlm(ray.normal));
        // The user index holds the body's slot, written when the body was created.
        const auto gi = static_cast<std::uint32_t>(ray.object->getUserIndex());
        s.groundBody = bodies.handleAt(gi);
        ++b->groundedWheels;
    }

    // Pass 2: spring, damper and tyre forces.
    for (const std::uint32_t i : work.wheels) {
        WheelRecord* wr = wheels.atIndex(i);
        BodyRecord* b = bodies.get(wr->body);
        WheelState& s = wr->state;
        const WheelDesc& d = wr->desc;
        btRigidBody& rb = *b->rb;
        if (rb.getActivationState() == ISLAND_SLEEPING) {
            s.rpm = 0.0f;
            continue;
        }
        const Pose& pose = b->previousPose;
        const float steer = s.steerAngle * kDegToRad;
        const glm::vec3 tyreForward =
            pose.rotation * glm::vec3(std::sin(steer), 0.0f, std::cos(steer));
        if (!s.grounded) {
            // Free wheel: motor spins it up, brake and bearing drag slow it.
            const float inertia = 20.0f * d.radius * d.radius;
            wr->angularVelocity += s.motorTorque / inertia * dt;
            const float slow = (s.brakeTorque + 5.0f) / inertia * dt;
            // A wheel slower than one step's slowing stops dead; subtracting would make it turn
            // backwards and jitter around zero.
            wr->angularVelocity = std::abs(wr->angularVelocity) <= slow
                                      ? 0.0f
                                      : wr->angularVelocity - std::copysign(slow, wr->angularVelocity);
            s.forwardSpeed = s.sidewaysSpeed = 0.0f;
        } else {
            const glm::vec3 n = s.contactNormal;
            // Flattens the steered direction onto the contact plane, so drive and braking act
            // along the slope. The fallback covers a tyre pointing straight along the normal,
            // where nothing is left to normalize.
            glm::vec3 fwd = tyreForward - n * glm::dot(tyreForward, n);
            fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
            const glm::vec3 side = glm::cross(n, fwd);
            const btVector3 comW = rb.getCenterOfMassPosition();
            const btVector3 cp = toBt(s.contactPoint);
            BodyRecord* ground = bodies.get(s.groundBody);
            const bool groundMoves = ground && !ground->isStatic;
            glm::vec3 v = toGlm(rb.getVelocityInLocalPoint(cp - comW));
            // On a moving platform only the speed relative to it counts, so a vehicle parked there
            // is not braked against the world.
            if (groundMoves)
                v -= toGlm(ground->rb->getVelocityInLocalPoint(cp - ground->rb->getCenterOfMassPosition()));

            // Suspension: only pushes, never pulls the body down.
            const float closing = -glm::dot(v, n);
            // Closing is positive while the body sinks towards the ground. Rate 30000, compression
            // 0.1, damper 4000 and closing 0.5 give 3000 + 2000 = 5000; closing -1 gives -1000,
            // which the clamp turns into 0.
            const float spring = d.springRate * s.compression + d.damperRate * closing;
            s.load = std::clamp(spring, 0.0f, d.springRate * d.suspensionTravel * 4.0f);

            const float vLong = glm::dot(v, fwd);
            const float vLat = glm::dot(v, side);
            s.forwardSpeed = vLong;
            s.sidewaysSpeed = vLat;
            // A grounded wheel rolls without slip: its spin follows the ground speed, and motor
            // torque reaches it only through the drive force.
            wr->angularVelocity = vLong / d.radius;

            // The tyre: what it takes to stop the contact sliding within this step, shared among
            // the body's wheels, bounded by cornering stiffness at speed and by grip.
            const float share = 1.0f / static_cast<float>(std::max(b->groundedWheels, 1));
            const btVector3 rel = cp - comW;
            const float mSide = effectiveMass(rb, rel, toBt(side)) * share;
            const float mFwd = effectiveMass(rb, rel, toBt(fwd)) * share;
            // Force that cancels the sideways speed in one step: 0.5 sideways with a mass share of
            // 300 and dt 0.02 asks for -7500.
            float fLat = -vLat * mSide / dt;
            const float speed = std::abs(vLong);
            // The slip ratio divides by forward speed, so it is used only above 1, where it can
            // only weaken the force.
            if (speed > 1.0f) {
                const float cornering = -d.corneringStiffness * s.load * vLat / speed;
                if (std::abs(cornering) < std::abs(fLat)) fLat = cornering;
            }
            const float drive = s.motorTorque / d.radius;
            const float holdMax = s.brakeTorque / d.radius + d.rollingResistance * s.load;
            // Braking and rolling resistance may at most bring the contact to rest, never reverse
            // it. At standstill with drive 500, holdMax 800 gives fLong 0, while holdMax 200
            // leaves 300.
            const float stop = -vLong * mFwd / dt - drive;
            float fLong = drive + std::clamp(stop, -holdMax, holdMax);
            const float limit = d.grip * s.load;
            const float total = std::sqrt(fLat * fLat + fLong * fLong);
            // Both parts shrink together, keeping the direction: with limit 2500, forces of -3000
            // and 4000 total 5000 and become -1500 and 2000.
            if (total > limit && total > 0.0f) {
                fLat *= limit / total;
                fLong *= limit / total;
            }
            // Tyre forces act lower on the body the higher rollInfluence is.
            const btVector3 up = toBt(pose.rotation * glm::vec3(0, 1, 0));
            // A contact 0.6 below the centre of mass with rollInfluence 0.25 gives a lift of
            // -0.45, so the tyre force acts 0.15 below.
            const btVector3 lift = up * (up.dot(rel)) * (1.0f - d.rollInfluence);
            const btVector3 tyreForce = toBt(fwd * fLong + side * fLat);
            const btVector3 suspension = toBt(n * s.load);
            rb.applyForce(suspension, rel);
            rb.applyForce(tyreForce, rel - lift);
            if (groundMoves) {
                btRigidBody& g = *ground->rb;
                // The ground receives the opposite force at the contact, and is woken because a
                // sleeping body would not respond to it.
                g.applyForce(-(suspension + tyreForce), cp - g.getCenterOfMassPosition());
                g.activate();
            }
        }
        // Wrapping at a full turn keeps the angle small enough for float precision on long drives.
        s.spinAngle = std::fmod(s.spinAngle + wr->angularVelocity * dt, 6.283185307f);
        s.rpm = wr->angularVelocity * kRadPerSecToRpm;
    }
}

}  // namespace engine
