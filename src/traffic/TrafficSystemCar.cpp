/*
 * Drives one pooled traffic car along the waypoint network, from its placement on a waypoint to
 * its return to the pool. Inicializar places the car and hands its body to physics. After that one
 * engine hook, picked by quality level, runs CarBehavior, where MoveCar steers, sets the speed and
 * switches to the next waypoint when the current one is near. SetTarget consumes links that
 * planAhead drew earlier, so the car brakes for the road it will really take. Sensor events fill
 * carCollisions, and those records decide whether the car holds. `target` and `lastTarget` are
 * kept without the world shift, so WorldFrame::offset is subtracted before they are compared with
 * a transform.
 */
#include "traffic/TrafficSystemCar.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "traffic/VehicleColorPresets.h"
#include "shared/WorldFrame.h"
#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quality.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"
#include "traffic/TrafficLanes.h"
#include "traffic/TrafficSensors.h"
#include "traffic/TrafficStats.h"

using namespace engine;
using navigation::PathFinder;
using navigation::WaypointListItem;

namespace {

// Bounds the recursion of SetTarget(int): a ring of crossing entries ends here, and the entry
// reached last becomes the target itself.
constexpr int kMaxCrossingChain = 8; // crossing entries followed in one target switch
// Caps plan_, and with it limitsAhead_, which gets at most one entry per hop; the reserves in
// awake() therefore cover both.
constexpr std::size_t kMaxPlannedHops = 32;
constexpr float kSwitchRadius = 5.0f;  // the target switches this close to its point

// Null for an index outside the path, which includes the -1 that marks an absent link. Use the
// pointer at once instead of storing it, since it points into PathFinder::path.
const WaypointListItem* item(int index) {
    auto& path = PathFinder::path;
    return index >= 0 && index < static_cast<int>(path.size()) ? &path[index] : nullptr;
}

float lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A vector of almost no length has no direction and gives 0. The clamp keeps rounding from pushing
// the cosine past 1, where acos would return NaN.
float angleDegrees(vec3 a, vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

Random& rng() { return Engine::current().random(); }

// What the car aims for while driving to `w`: its limit, cut on a change of the road's angle.
float cruiseAt(const WaypointListItem& w) {
    const WaypointListItem* after = item(w.next);
    // With rotations of 5 and 15 degrees the difference is 10, so a limit of 80 becomes 80 * 0.8 =
    // 64. The cap of 20 means at most 40% is taken off. MoveCar applies the same formula through
    // angleeDif, and the two must agree or the car brakes for a speed it does not then drive.
    const float dif = after ? std::clamp(std::abs(w.rotation.x - after->rotation.x), 0.0f, 20.0f) : 0.0f;
    return w.speed * (1.0f - dif / 50.0f);
}

// Each aim on a curve needs a point and its successor for the direction, so a curve of fewer than
// two points is handled as a plain waypoint.
bool followsCurve(const WaypointListItem& w) { return w.bezier && w.positionsBezier.size() >= 2; }

}  // namespace

const WaypointListItem* TrafficSystemCar::targetItem() const { return item(targetWaypoint); }

// The outline on the ground plane, in the shifted coordinates of the transform. A heading that
// points straight up or down has no ground direction, so +z stands in to keep normalize from
// dividing by zero.
traffic::Footprint TrafficSystemCar::footprint() const {
    const vec3 p = transform().position();
    vec3 f = transform().forward();
    glm::vec2 forward{f.x, f.z};
    if (glm::length(forward) < 1e-4f) forward = {0.0f, 1.0f};
    return {{p.x, p.z}, glm::normalize(forward), halfSize_};
}

void TrafficSystemCar::awake() {
    rb = getComponent<Rigidbody>();
    if (Transform* t = transform().find("Triggers/FrontSensor"))
        if (auto* s = t->gameObject().getComponent<TFCFrontSensor>()) s->parent = this;
    if (Transform* t = transform().find("Triggers/LaneChangeSensor")) {
        laneChangeSensor = &t->gameObject();
        if (auto* s = t->gameObject().getComponent<TFCLaneChangeSensor>()) s->parent = this;
    }
    // The first box that is not a trigger gives the size of the body; trigger boxes are skipped
    // because they do not bound it.
    std::vector<BoxCollider*> boxes;
    gameObject().getComponentsInChildren<BoxCollider>(boxes, true);
    for (BoxCollider* b : boxes)
        if (!b->isTrigger) {
            halfSize_ = {b->size.x * 0.5f, b->size.z * 0.5f};
            break;
        }
    if (!colorPresets.get()) colorPresets = getComponent<VehicleColorPresets>();
    FindWheels();
    plan_.reserve(kMaxPlannedHops);
    limitsAhead_.reserve(kMaxPlannedHops);
}

// The order found here matters later: CheckGround tests the colliders from index 2 on,
// RotateWheels reads the speed of collider 0 and steers pivots 0 and 1. A slot without a matching
// child stays empty, and RotateWheels skips it.
void TrafficSystemCar::FindWheels() {
    wheelColliders.clear();
    if (Transform* colliders = transform().find("Colliders")) {
        std::vector<WheelCollider*> found;
        colliders->gameObject().getComponentsInChildren<WheelCollider>(found, true);
        for (WheelCollider* w : found) wheelColliders.emplace_back(w);
    }
    Transform* car = transform().find("Model/Car");
    for (int k = 0; k < 4; ++k) {
        wheelMeshes[k] = {};
        wheelMeshesChildsZero[k] = {};
        if (!car || car->childCount() <= k) continue;
        Transform* pivot = car->child(k);
        wheelMeshes[k] = &pivot->gameObject();
        if (pivot->childCount() > 0) wheelMeshesChildsZero[k] = &pivot->child(0)->gameObject();
    }
}

// Sets exactly one of the three flags, so the car is driven by one hook only. Later enables return
// early, so a car keeps its clock even if the quality level changes afterwards.
void TrafficSystemCar::onEnable() {
    if (clockChosen_) return;
    clockChosen_ = true;
    const int level = Engine::current().quality().effectiveLevel();
    doFixed = level >= 5;
    doUpdate = level >= 1 && level <= 4;
    doLateUpdate = level <= 0;
}

// The clock is chosen once, at the first enable: the two hooks it did not pick leave their passes.
void TrafficSystemCar::fixedUpdate() {
    if (doFixed) CarBehavior(time().fixedDeltaTime);
    else if (clockChosen_) Component::fixedUpdate();
}
void TrafficSystemCar::update() {
    if (doUpdate) CarBehavior(time().deltaTime);
    else if (clockChosen_) Component::update();
}
void TrafficSystemCar::lateUpdate() {
    if (doLateUpdate) CarBehavior(time().deltaTime);
    else if (clockChosen_) Component::lateUpdate();
}

void TrafficSystemCar::CarBehavior(float dt) {
    if (alive) {
        CheckGround();
        // A car with a tested wheel off the ground is left to physics, since setting its velocity
        // would drive it through the air.
        if (inicializado && grounded) {
            MoveCar(dt);
            // Read after MoveCar, which may have switched the target or sent the car to the pool.
            const WaypointListItem* tw = targetItem();
            if (tw && !tw->bezier && tw->lanes >= 2) LaneChangeHandler();
        }
    } else if (inicializado) {
        BrakeWreck(dt);
    }
    if (updateWheelsVisual) RotateWheels();
}

// A wrecked car's driver stands on the brake: without it the body rolled on at the speed of the
// impact, across carriageways, into cars far from the crash.
void TrafficSystemCar::BrakeWreck(float dt) {
    Rigidbody* body = rb.get();
    if (!body || body->isKinematic()) return;
    vec3 v = body->velocity();
    const vec3 ground{v.x, 0.0f, v.z};
    const float speed = glm::length(ground);
    if (speed <= 0.0f) return;
    // Takes off a constant amount per second and stops at exactly 0 instead of reversing. Both
    // ground components are then scaled by the same ratio, which keeps the direction of the slide,
    // while v.y stays with gravity.
    const float slower = std::max(0.0f, speed - kWreckBraking * dt);
    v.x *= slower / speed;
    v.z *= slower / speed;
    body->setVelocity(v);
}

// Starts a fresh run from targetWaypoint, which must be set before the call. The order counts:
// ChangeLane finds the spot on the spawn waypoint, the car is put there, and only then does
// SetTarget move the aim onwards, so that heading and speed can be taken from the road ahead.
void TrafficSystemCar::Inicializar() {
    carCollisions.clear();
    inFront_.clear();
    beside_.clear();
    lastWaypoint = -1;
    changingLane = false;
    pathIsFree = false;
    redHold_ = false;
    plan_.clear();
    limitsAhead_.clear();
    hasPlannedLane_ = false;
    if (Rigidbody* body = rb.get()) body->setVelocity(vec3(0.0f));
    // Makes the ChangeLane call below draw a lane and compute lanePosition instead of keeping
    // those of the previous run.
    sameConfig = false;
    lane = 0;
    // A random start spreads out the moments at which cars spawned together first consider a lane
    // change.
    changeCounter = static_cast<float>(rng().range(0, 60));
    alive = true;
    collided = false;
    nextCalculated = false;
    ChangeLane(false);
    const vec3 offset = shared::WorldFrame::offset;
    transform().setPosition(target - offset);
    // On a spawn waypoint with a curve of three or more points the first aim is point 1; otherwise
    // SetTarget goes straight to a link.
    bezierIndex = 1;
    SetTarget();
    const vec3 look = target - offset - transform().position();
    // With the target on the spot, or straight above or below it, there is no heading to take and
    // the old rotation stays.
    if (glm::length(vec3(look.x, 0.0f, look.z)) > 1e-3f) transform().setRotation(math::lookRotation(glm::normalize(look)));
    stopCar = false;
    if (!alive) return;  // the spawn spot was a dead end
    // Placed at the speed it could have braked to for what lies ahead.
    if (const WaypointListItem* tw = targetItem())
        carSpeed = traffic::safeSpeed(tw->speed, glm::distance(target - offset, transform().position()), limitsAhead_);
    // The body takes over the pose just given to the transform and turns dynamic before it gets
    // its velocity. carSpeed is in km/h: 90 / 3.6 gives 25 m/s.
    if (Rigidbody* body = rb.get()) {
        body->setPositionAndRotation(transform().position(), transform().rotation());
        body->setKinematic(false);
        body->setUseGravity(true);
        body->interpolation = Interpolation::Interpolate;
        body->setVelocity(transform().forward() * (carSpeed / 3.6f));
    }
    // Set last, because the sensor and collision handlers ignore events until then. The repeating
    // call started next is ended by cancelInvoke in GoToPool.
    inicializado = true;
    invokeRepeating(&TrafficSystemCar::IncreaseChangeCounter, 1.0f, 1.0f);
}

void TrafficSystemCar::SetTarget() {
    SetTarget(0);
    if (alive) planAhead();
}

// Moves the aim one step on: to the next point of the current curve or, when that is used up, over
// a link to another waypoint. A waypoint without links, or a link that leads nowhere, sends the
// car to the pool, so callers must check `alive` afterwards.
void TrafficSystemCar::SetTarget(int depth) {
    const WaypointListItem* tw = targetItem();
    if (!tw || (tw->next == -1 && tw->right == -1 && tw->left == -1)) {
        Desativar();
        return;
    }
    const int points = static_cast<int>(tw->positionsBezier.size());
    // The last curve point is never aimed at and only gives the direction of the one before. With
    // 4 points the car aims at 0, 1 and 2, and the next call takes a link.
    if (!(tw->bezier && bezierIndex < points - 1)) {
        bezierIndex = 0;
        // The link drawn ahead of time is the one the car braked for.
        traffic::LinkChoice choice;
        hasPlannedLane_ = false;
        // A planned hop holds only for the waypoint and lane it was drawn for. If either differs,
        // the rest of the plan starts from the wrong place too, so all of it is dropped and a link
        // is drawn now.
        if (!plan_.empty() && plan_.front().from == targetWaypoint && plan_.front().laneAt == lane) {
            const PlannedHop hop = plan_.front();
            plan_.erase(plan_.begin());
            choice = {hop.to, hop.turnLane};
            plannedLane_ = hop.arrivalLane;
            hasPlannedLane_ = true;
        } else {
            plan_.clear();
            choice = traffic::chooseLink(*tw, lane, rng());
        }
        const int taken = choice.taken;
        lane = choice.lane;
        const WaypointListItem* t = item(taken);
        if (!t) {
            Desativar();
            return;
        }
        // A single side link without a `next` counts as a change of layout even if the lane counts
        // match, so ChangeLane picks a lane anew. planAhead repeats this test and must stay in
        // step with it.
        const bool fork = tw->next == -1 && ((tw->right != -1) != (tw->left != -1));
        sameConfig = tw->lanes == t->lanes && !fork;
        lastWaypoint = targetWaypoint;
        targetWaypoint = taken;
        if (const WaypointListItem* after = item(t->next)) angleeDif = t->rotation.x - after->rotation.x;
        angleeDif = std::clamp(std::abs(angleeDif), 0.0f, 20.0f);
        // A crossing entry is passed through in the same call. If it has a curve, the nested call
        // finds bezierIndex 0 and aims at that curve instead of taking another link.
        if (t->crossing && depth < kMaxCrossingChain) {
            SetTarget(depth + 1);
            return;
        }
        ChangeLane(false);
    }
    // Replaces the point ChangeLane chose when the new waypoint has a curve, moved sideways by
    // lanePosition so that the car stays in its lane through the bend.
    const WaypointListItem* now = targetItem();
    const int n = now ? static_cast<int>(now->positionsBezier.size()) : 0;
    if (now && now->bezier && bezierIndex < n - 1) {
        const vec3& a = now->positionsBezier[bezierIndex];
        const vec3& b = now->positionsBezier[bezierIndex + 1];
        target = a + traffic::rightVector(a, b) * lanePosition;
        nextCalculated = false;
        ++bezierIndex;
    }
}

// The point beside the waypoint on the car's current lane, without the world shift. The sideways
// direction comes from the line to `next`, or from +z if there is none; an invalid index gives the
// current target back.
vec3 TrafficSystemCar::laneTargetAt(int waypoint) const {
    const WaypointListItem* w = item(waypoint);
    if (!w) return target;
    const WaypointListItem* next = item(w->next);
    const vec3 ahead = next ? next->position : w->position + vec3(0.0f, 0.0f, 1.0f);
    return w->position + traffic::rightVector(w->position, ahead) * lanePosition;
}

// Draws the links of the road ahead as far as a comfortable stop reaches and lists where each
// new limit comes into force: where the car will switch to the waypoint that posts it.
void TrafficSystemCar::planAhead() {
    limitsAhead_.clear();
    const WaypointListItem* tw = targetItem();
    if (!tw) return;
    // Distances count from the current target, not from the car, which is why the speed functions
    // also receive the distance to the target.
    vec3 prev = target;
    float along = 0.0f;
    if (tw->bezier)
        for (int i = bezierIndex; i + 1 < static_cast<int>(tw->positionsBezier.size()); ++i) {
            along += glm::distance(prev, tw->positionsBezier[i]);
            prev = tw->positionsBezier[i];
        }
    float switchAt = along;
    int from = targetWaypoint;
    int laneThere = lane;
    for (std::size_t hop = 0; switchAt < traffic::kLookAhead; ++hop) {
        // Hops drawn in earlier passes are kept while they still connect, so the route the car is
        // braking for does not change on each call.
        if (hop < plan_.size() && (plan_[hop].from != from || plan_[hop].laneAt != laneThere))
            plan_.resize(hop);  // drawn for another lane: draw again from here
        if (hop == plan_.size()) {
            const WaypointListItem* w = item(from);
            // The hop cap also ends the loop on a chain of crossing entries, where switchAt does
            // not grow.
            if (hop >= kMaxPlannedHops || !w || (w->next == -1 && w->left == -1 && w->right == -1)) break;
            const traffic::LinkChoice c = traffic::chooseLink(*w, laneThere, rng());
            const WaypointListItem* n = item(c.taken);
            if (!n) break;
            const bool fork = w->next == -1 && ((w->right != -1) != (w->left != -1));
            const bool same = w->lanes == n->lanes && !fork;
            int arrival = c.lane;
            // Follows what SetTarget and ChangeLane will do on arrival: a crossing keeps the lane,
            // a single-lane road gives 0, an equal layout keeps the lane and any other draws one.
            // The result is stored, so that ChangeLane uses this lane instead of drawing a second
            // time.
            if (!n->crossing) arrival = n->lanes <= 1 ? 0 : same ? c.lane : traffic::drawLane(c.lane, n->lanes, rng());
            plan_.push_back({from, laneThere, c.taken, c.lane, arrival});
        }
        const PlannedHop& h = plan_[hop];
        from = h.to;
        laneThere = h.arrivalLane;
        const WaypointListItem& n = PathFinder::path[static_cast<std::size_t>(h.to)];
        if (n.crossing && !followsCurve(n)) continue;  // passed through, never aimed at
        // For plain waypoints 60 m apart the first limit lies at -5, since the switch comes 5 m
        // before the current target, and the second at 60 - 5 = 55.
        limitsAhead_.push_back({switchAt - kSwitchRadius, cruiseAt(n)});
        if (followsCurve(n)) {
            // Leaves out the last curve point, as SetTarget does.
            for (std::size_t j = 0; j + 1 < n.positionsBezier.size(); ++j) {
                along += glm::distance(prev, n.positionsBezier[j]);
                prev = n.positionsBezier[j];
            }
        } else {
            along += glm::distance(prev, n.position);
            prev = n.position;
        }
        switchAt = along;
    }
}

// Fixes the lane on the target waypoint and the point to aim at. With forceLane the lane is
// newLane; otherwise a changed layout takes the planned lane or draws one, and an equal layout
// keeps lanePosition.
void TrafficSystemCar::ChangeLane(bool forceLane) {
    const WaypointListItem* tw = targetItem();
    if (!tw) return;
    if (tw->lanes <= 1) {
        lane = 0;
        lanePosition = 0.0f;
        target = tw->position;
        hasPlannedLane_ = false;
        return;
    }
    if (forceLane) lane = newLane;
    if (!sameConfig) {
        if (!forceLane) lane = hasPlannedLane_ ? plannedLane_ : traffic::drawLane(lane, tw->lanes, rng());
        lanePosition = traffic::lanePosition(lane, tw->lanes, tw->laneDistance);
    }
    hasPlannedLane_ = false;
    target = laneTargetAt(targetWaypoint);
    // During a lane change steerAcross needs the start and length of the line it slides along, so
    // both are renewed with each new target. Without a previous waypoint the line starts at the
    // car, with the offset added back because lastTarget is stored unshifted.
    if (changingLane) {
        lastTarget = lastWaypoint >= 0 ? laneTargetAt(lastWaypoint) : transform().position() + shared::WorldFrame::offset;
        totalDistance = glm::distance(target, lastTarget);
    }
    nextCalculated = false;
}

void TrafficSystemCar::CheckDistance() {
    distance = glm::dot(correctedTarget - transform().position(), correctedTarget - transform().position());
    // `distance` is squared, so 25 means 5 m. It must match kSwitchRadius, or the limits in
    // limitsAhead_ would come into force at a different place from the switch.
    if (distance < 25.0f && !nextCalculated) {
        nextCalculated = true;
        if (const WaypointListItem* tw = targetItem(); tw && tw->redLight && redHold_) ++traffic::stats().redPassed;
        // The hold belongs to the waypoint being left, so it is dropped before the next one is
        // chosen.
        redHold_ = false;
        SetTarget();
        nextCalculated = false;
    }
}

void TrafficSystemCar::MoveCar(float dt) {
    const vec3 offset = shared::WorldFrame::offset;
    correctedTarget = target - offset;
    correctedLastTarget = lastTarget - offset;
    CheckDistance();
    // CheckDistance may have reached a dead end and put the car in the pool, where its body must
    // not be driven.
    if (!alive) return;
    const vec3 position = transform().position();
    const vec3 forward = transform().forward();
    const vec3 from = changingLane ? correctedLastTarget : position;
    angleToTarget = angleDegrees(forward, correctedTarget - from);
    // Slows the car while it points away from its aim: 0 degrees gives 1, 45 gives 0.5 and 90
    // gives 0.
    const float k = std::clamp(std::abs(angleToTarget / 90.0f - 1.0f), 0.0f, 1.0f);

    const WaypointListItem* tw = targetItem();
    if (!tw) return;
    // Told to stop in the last metres before a red light: the car then waits for green.
    if (tw->redLight && distance > 100.0f && distance < 144.0f) redHold_ = true;
    if (!tw->redLight) redHold_ = false;
    if (stopCar || redHold_) {
        carSpeed = lerp01(carSpeed, 0.0f, dt * speedLerpTime * 10.0f);
    } else {
        // With a limit of 80, an angle of 9 degrees (k = 0.9) and angleeDif 10 (factor 0.8) the
        // car aims for 57.6.
        const float cruise = k * tw->speed * (1.0f - angleeDif / 50.0f);
        // Measured to `target` itself, because CheckDistance may have replaced it after
        // correctedTarget was computed, and limitsAhead_ counts from the new one.
        const float toTarget = glm::distance(target - offset, position);
        carSpeed = traffic::approachSpeed(carSpeed, cruise, toTarget, limitsAhead_, dt, traffic::kAcceleration * speedLerpTime);
        const vec3 aim = changingLane ? tempTarget : correctedTarget;
        const vec3 look = aim - position;
        if (glm::length(look) > 1e-3f) {
            const quat goal = math::lookRotation(glm::normalize(look));
            // The speed adds between 1 and 3 to the turning rate: 1 up to 33 km/h, 2 at 66, and no
            // more than 3 from 99 on. The clamp to 1 keeps a long frame from turning past the
            // goal.
            const float t = std::clamp(dt * (rotationSpeed + std::clamp(carSpeed / 33.0f, 1.0f, 3.0f)), 0.0f, 1.0f);
            if (Rigidbody* body = rb.get()) {
                // Eased from the body's own pose (not the one drawn between steps) by a spin over
                // the next step, so the body is never teleported while its springs work.
                const quat from = body->rotation();
                const quat step = glm::normalize(glm::slerp(from, goal, t) * glm::inverse(from));
                const float angle = glm::angle(step);
                const vec3 axis = angle > 1e-5f ? glm::axis(step) : vec3(0.0f, 1.0f, 0.0f);
                // An angle above half a turn is taken the short way round: 350 degrees becomes
                // -10. Dividing by the fixed step then gives the spin that covers it in one
                // physics step.
                const float signedAngle = angle > glm::pi<float>() ? angle - glm::two_pi<float>() : angle;
                body->setAngularVelocity(axis * (signedAngle / std::max(time().fixedDeltaTime, 1e-3f)));
            } else {
                transform().setRotation(glm::slerp(transform().rotation(), goal, t));
            }
        }
    }
    // During a contact the velocity is left to physics, since writing it here would wipe out the
    // impact.
    if (!collided)
        if (Rigidbody* body = rb.get()) {
            // Along the heading over the ground; the vertical speed stays with the springs and
            // gravity, which keep the car on its wheels over crests and dips.
            vec3 v = transform().forward() * (carSpeed / 3.6f);
            v.y = body->velocity().y;
            body->setVelocity(v);
        }
}

// Looks only at colliders from index 2 on; an empty slot, or a car with two or fewer, counts as
// grounded.
void TrafficSystemCar::CheckGround() {
    grounded = true;
    for (std::size_t i = 2; i < wheelColliders.size(); ++i) {
        WheelCollider* w = wheelColliders[i].get();
        if (w && !w->isGrounded()) {
            grounded = false;
            return;
        }
    }
}

void TrafficSystemCar::RotateWheels() {
    const vec3 toTarget = correctedTarget - transform().position();
    const float s = glm::dot(transform().right(), toTarget);
    float steer = s > 0.0f ? angleToTarget * 3.0f : angleToTarget * -3.0f;
    // Three times the angle to the target, signed by its side, around a rest position of 270 and
    // at most 20 either way: 5 degrees to the right gives 285, 10 would give 300 and is cut to
    // 290.
    steer = std::clamp(steer + 270.0f, 250.0f, 290.0f);
    WheelCollider* first = wheelColliders.empty() ? nullptr : wheelColliders[0].get();
    const float spin = first ? first->rpm() / 30.0f : 0.0f;
    // All four tyres roll at the speed of the first collider, while only pivots 0 and 1 are
    // steered.
    for (int k = 0; k < 2; ++k) {
        for (int m : {k, k + 2})
            if (GameObject* tyre = wheelMeshesChildsZero[m].get()) tyre->transform().rotate({spin, 0.0f, 0.0f});
        if (GameObject* pivot = wheelMeshes[k].get()) pivot->transform().setLocalEulerAngles({0.0f, 0.0f, steer});
    }
}

bool TrafficSystemCar::stopsFor(const std::string& name) const {
    return std::any_of(carCollisions.begin(), carCollisions.end(),
                       [&](const CarCollision& c) { return c.responsible && c.otherName == name; });
}

// One record marked responsible is enough to hold the car. The others are kept without effect on
// it, so this has to run again after records change.
void TrafficSystemCar::CheckStop() {
    stopCar = std::any_of(carCollisions.begin(), carCollisions.end(), [](const CarCollision& c) { return c.responsible; });
}

void TrafficSystemCar::IncreaseChangeCounter() {
    const WaypointListItem* tw = targetItem();
    // Runs once a second, so speed in m/s adds roughly the metres driven. At 72 km/h that is 20
    // per call, and a counter starting at 0 passes the 150 of LaneChangeHandler on the eighth
    // call.
    if (tw && !tw->bezier && tw->lanes > 1 && !changingLane && inicializado) changeCounter += carSpeed / 3.6f;
    if (SceneCamera* cam = SceneCamera::main()) {
        const vec3 d = transform().position() - cam->transform().position();
        distanceFromCamera = glm::dot(d, d);
    }
    // Squared distances: wheels are animated up to 50 m from the camera and the renderer is shown
    // up to 150 m. Without a main camera the last distance stays in use.
    updateWheelsVisual = distanceFromCamera <= 2500.0f;
    if (MeshRenderer* r = opacityMeshRenderer.get()) r->setEnabled(distanceFromCamera <= 22500.0f);
    // A record the exit stepping skipped would hold the car for good; drop those whose vehicle
    // has left the sensor.
    const auto stale = std::remove_if(carCollisions.begin(), carCollisions.end(), [this](const CarCollision& c) {
        return std::find(inFront_.begin(), inFront_.end(), c.otherName) == inFront_.end();
    });
    if (stale != carCollisions.end()) {
        carCollisions.erase(stale, carCollisions.end());
        CheckStop();
    }
}

// Takes the car off the road. The body becomes kinematic before GoToPool lifts it, so it does not
// fall back, and with inicializado false the sensor and collision handlers ignore it until the
// next Inicializar.
void TrafficSystemCar::Desativar() {
    alive = false;
    if (Rigidbody* body = rb.get()) {
        body->setKinematic(true);
        body->setUseGravity(false);
        body->interpolation = Interpolation::None;
    }
    inicializado = false;
    GoToPool();
}

void TrafficSystemCar::GoToPool() {
    changingLane = false;
    redHold_ = false;
    cancelInvoke();
    // The lift is relative to the current position, so a second call would raise the car further.
    transform().setPosition(transform().position() + transform().up() * kPoolLift);
}

// Moves the car together with the points already converted to shifted coordinates. `target` and
// `lastTarget` stay as they are, because the offset is subtracted from them anew in each step.
void TrafficSystemCar::ShiftBy(const vec3& delta) {
    if (Rigidbody* body = rb.get(); body && !body->isKinematic()) body->setPositionAndRotation(body->position() + delta, body->rotation());
    else transform().setPosition(transform().position() + delta);
    correctedTarget += delta;
    correctedLastTarget += delta;
    tempTarget += delta;
}

// Lane changes.

// The aim point slides from beside the previous waypoint onto the target point on the new lane,
// reaching it 10 m before the target.
void TrafficSystemCar::steerAcross() {
    const vec3 offset = shared::WorldFrame::offset;
    correctedTarget = target - offset;
    correctedLastTarget = lastTarget - offset;
    const vec3 d = correctedTarget - transform().position();
    distance = glm::dot(d, d);
    const float s = std::sqrt(distance);
    // With totalDistance 100 the aim is halfway across at 60 m from the target and fully on the
    // new lane from 10 m on. A line of almost no length aims straight at the target.
    const float f = totalDistance > 1e-4f ? (s - 10.0f) / totalDistance : 0.0f;
    tempTarget = correctedTarget + (correctedLastTarget - correctedTarget) * std::clamp(f, 0.0f, 1.0f);
    maneuverAngle = angleDegrees(tempTarget - transform().position(), correctedTarget - correctedLastTarget);
    // The change counts as done once the direction to the aim point is within 5 degrees of the
    // line between the two waypoints' lane points.
    if (maneuverAngle < 5.0f) changingLane = false;
}

void TrafficSystemCar::LaneChangeHandler() {
    const WaypointListItem* tw = targetItem();
    if (!tw) return;
    if (changingLane) {
        steerAcross();
        return;
    }
    if (changeCounter > 150.0f) {
        // Needs more than 60 m to the target (3600 squared) and wins half of the draws. The
        // counter restarts either way, so a refused change waits for another full stretch.
        if (distance > 3600.0f && rng().range(0, 100) < 50) {
            newLane = traffic::laneChangeTarget(lane, tw->lanes, rng());
            startSequence(CheckSides());
        }
        changeCounter = 0.0f;
    }
}

Sequence TrafficSystemCar::CheckSides() {
    pathIsFree = true;
    co_await waitSeconds(0.2f);
    // The sensor spans both neighbouring lanes; only what stands on the side the car moves to
    // counts. (Switching a sensor on and off would rebuild the car's body while it drives.)
    const float side = newLane > lane ? 1.0f : -1.0f;
    for (const Ref<GameObject>& ref : beside_)
        if (GameObject* o = ref.get(); o && side * transform().inverseTransformPoint(o->transform().position()).x > 0.8f)
            pathIsFree = false;
    // The car may have been wrecked or pooled during the wait, so its state is tested again here.
    if (pathIsFree && inicializado && alive) {
        Log::debug("traffic: " + gameObject().name() + " changes lane " + std::to_string(lane) + " -> " + std::to_string(newLane) +
                   " at " + std::to_string(time().time) + " s, " + std::to_string(std::sqrt(distanceFromCamera)) + " m from the camera");
        // Both flags must be set before ChangeLane: changingLane makes it set lastTarget and
        // totalDistance, which steerAcross uses, and sameConfig = false makes it compute
        // lanePosition for the new lane.
        changingLane = true;
        sameConfig = false;
        ChangeLane(true);
        planAhead();  // the turns drawn for the old lane may not be open to the new one
        steerAcross();  // the first driving step already aims across
    }
}

// Sensors and contacts.

void TrafficSystemCar::LaneSensorEnter(GameObject& root) {
    if (!inicializado || &root == &gameObject() || root.name() == gameObject().name()) return;
    beside_.emplace_back(&root);
}

void TrafficSystemCar::LaneSensorExit(GameObject& root) {
    // Removes one entry per exit, so a vehicle that entered twice stays listed until its second
    // exit.
    for (auto it = beside_.begin(); it != beside_.end(); ++it)
        if (it->get() == &root) {
            beside_.erase(it);
            return;
        }
}

void TrafficSystemCar::FrontSensorEnter(GameObject& root) {
    if (!inicializado || &root == &gameObject()) return;
    // Vehicles in front are tracked by object name, so cars on the road need distinct names for
    // their exits to match.
    inFront_.push_back(root.name());
    if (TrafficSystemCar* other = root.getComponent<TrafficSystemCar>()) {
        const float a = angleDegrees(transform().forward(), other->transform().forward());
        const WaypointListItem* tw = targetItem();
        // On a target with a limit of 50 or less, a car heading 90 degrees or more away from this
        // one is ignored, so oncoming traffic does not stop it.
        if (a < 90.0f || (tw && tw->speed > 50.0f)) {
            bool responsible = true;
            // Keeps two cars from waiting for each other. If A sees B first, A is responsible and
            // stops; when B then sees A, it finds that record, marks its own as not responsible
            // and drives on.
            for (const CarCollision& c : other->carCollisions)
                if (c.otherName == gameObject().name()) responsible = responsible && !c.responsible;
            carCollisions.emplace_back(root.name(), responsible);
        }
    } else {
        carCollisions.emplace_back(root.name(), true);
    }
    CheckStop();
}

void TrafficSystemCar::FrontSensorExit(GameObject& root) {
    if (!inicializado || &root == &gameObject()) return;
    const std::string& name = root.name();
    if (name.empty()) return;
    if (auto it = std::find(inFront_.begin(), inFront_.end(), name); it != inFront_.end()) inFront_.erase(it);
    removeNamed(name);
    CheckStop();
}

void TrafficSystemCar::removeNamed(const std::string& name) {
    // Every second record is looked at, in the shrinking list.
    for (int i = 0; i < static_cast<int>(carCollisions.size()); i += 2) {
        if (carCollisions[i].otherName == name) {
            // After this the loop goes on at i + 1 of the shortened list. Records left behind are
            // dropped by IncreaseChangeCounter once the name is gone from inFront_.
            carCollisions.erase(carCollisions.begin() + i);
            --i;
        }
    }
}

void TrafficSystemCar::RemoveFromCollisionList(const std::string& carName) { removeNamed(carName); }

void TrafficSystemCar::onCollisionEnter(const Collision& collision) {
    if (!inicializado || !collision.collider || !collision.collider->compareTag("Vehicle")) return;
    collided = true;
    // A hard hit clears `alive` but leaves inicializado set, and that pair is what makes
    // CarBehavior brake the wreck instead of driving it.
    if (glm::length(collision.relativeVelocity) > kWreckSpeed) alive = false;
    // Counts only contacts with vehicles that are not traffic cars themselves.
    if (!vehicleRootOf(*collision.collider).getComponent<TrafficSystemCar>()) ++traffic::stats().contacts;
    startSequence(ResetCollisionState());
}

void TrafficSystemCar::onCollisionExit(const Collision& collision) {
    if (!inicializado || !collision.collider || !collision.collider->compareTag("Vehicle")) return;
    collided = false;
}

// Gives control back 0.1 s after a contact began even if the vehicles still touch; waiting for
// onCollisionExit alone would leave cars that lean on each other undriven.
Sequence TrafficSystemCar::ResetCollisionState() {
    co_await waitSeconds(0.1f);
    collided = false;
}
