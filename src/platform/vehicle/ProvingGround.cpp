/*
 * Runs a truck rig through scripted manoeuvres on a flat road and reduces each to a few figures. A
 * measurement builds its own ProvingGround, lets the rig settle under empty inputs, often sets a
 * starting speed, then loops over step() while sampling speed, position or hitch angle. Path
 * manoeuvres feed step() with the inputs from follow(), which keeps its place on the path and its
 * speed integral in the object. A fresh ground per run therefore keeps results independent of each
 * other.
 */
#include "platform/vehicle/ProvingGround.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The rig and the clock advance by this much, while world_.step() takes no time argument, so the
// world's own step has to be the same length or the timings are wrong.
constexpr float kDt = 0.02f;
constexpr float kPi = 3.14159265358979f;

// A flat grid of road triangles over [x0, x1] x [z0, z1], tagged like the game's roads.
BodyHandle addFlatRoad(PhysicsWorld& world, float x0, float x1, float z0, float z1) {
    constexpr float cell = 50.0f;
    // Rounding up and then stretching the cells makes the grid end exactly on x1 and z1. A 220 m
    // stretch gets five rows of 44 m, not four of 50 and a remainder.
    const int nx = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell)));
    const int nz = std::max(1, static_cast<int>(std::ceil((z1 - z0) / cell)));
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> idx;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            v.push_back({x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(nx), 0.0f,
                         z0 + (z1 - z0) * static_cast<float>(j) / static_cast<float>(nz)});
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (nx + 1) + i);
            const auto b = a + 1, c = a + static_cast<std::uint32_t>(nx + 1), d = c + 1;
            // With b towards +x and c towards +z, this winding makes both triangles face up (+y).
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    BodyDesc desc;
    desc.mass = 0.0f;
    desc.tag = "Road";
    desc.colliders.push_back(CollisionShape::triangleMesh(std::move(v), std::move(idx)));
    return world.createBody(desc);
}

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float& t) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment itself; a zero-length segment gives t = 0
    // and the distance to a.
    t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Straight along +z to z = 60, a quarter circle about (15, 60) in 3 degree chords, then along +x
// at z = 75. The arc ends at (15, 75), which is why junctionTurn() takes x = 15 as the end of the
// turn.
std::vector<glm::vec2> junctionPath() {
    std::vector<glm::vec2> path{{0.0f, -50.0f}, {0.0f, 60.0f}};
    for (int i = 1; i <= 30; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / 30.0f;
        path.push_back({15.0f - 15.0f * std::cos(phi), 60.0f + 15.0f * std::sin(phi)});
    }
    path.push_back({300.0f, 75.0f});
    return path;
}

// Starts at the origin heading +z and bends towards +x, in 5 degree chords. Laps are laid end to
// end instead of closing the loop, because follow() only moves its cursor forward.
std::vector<glm::vec2> circlePath(float radius, int laps) {
    std::vector<glm::vec2> path;
    const int n = 72 * laps;
    for (int i = 0; i <= n; ++i) {
        const float phi = 2.0f * kPi * static_cast<float>(i) / 72.0f;
        path.push_back({radius - radius * std::cos(phi), radius * std::sin(phi)});
    }
    return path;
}

}  // namespace

ProvingGround::ProvingGround(const TruckTuning& tuning, float splitAtZ) {
    if (splitAtZ > 0.0f) {
        addFlatRoad(world_, -300.0f, 300.0f, -100.0f, splitAtZ);
        addFlatRoad(world_, -300.0f, 300.0f, splitAtZ, 2100.0f);
    } else {
        addFlatRoad(world_, -300.0f, 300.0f, -100.0f, 2100.0f);
    }
    // The rig starts 5 cm above the road, so measurements first run idle steps to let it settle on
    // its wheels.
    rig_ = std::make_unique<TruckRig>(world_, tuning, Pose{{0.0f, 0.05f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}, 1);
}

// The order matters: the rig turns the inputs into wheel commands first, so they act in this very
// physics step and not one later.
void ProvingGround::step(const VehicleInputs& inputs) {
    rig_->setInputs(inputs);
    rig_->fixedUpdate(kDt);
    world_.step();
    time_ += kDt;
}

glm::vec3 ProvingGround::truckPosition() { return world_.pose(rig_->truck().body()).position; }

glm::vec3 ProvingGround::truckRearAxle() {
    const TruckTuning& t = rig_->truck().tuning();
    return world_.pose(rig_->truck().body()).transformPoint({0.0f, 0.0f, t.frontAxleZ - t.wheelbase});
}

// Zero facing +z, positive towards +x, in the range -180 to 180.
float ProvingGround::headingDeg() {
    const glm::vec3 f = world_.pose(rig_->truck().body()).rotation * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * 180.0f / kPi;
}

// The path needs at least two points and must stay the same from call to call, since pathCursor_
// is an index into it. Call it once per step: the speed integral grows by kDt each time.
VehicleInputs ProvingGround::follow(const std::vector<glm::vec2>& path, float targetSpeed) {
    VehiclePhysics& truck = rig_->truck();
    const glm::vec3 rear3 = truckRearAxle();
    const glm::vec2 rear{rear3.x, rear3.z};
    const float v = truck.speed();

    // Nearest segment, searched a little way ahead of the last one.
    float bestD = std::numeric_limits<float>::max(), bestT = 0.0f;
    std::size_t best = pathCursor_;
    // The window of 40 segments stops the search from jumping to a later part of the path that
    // covers the same ground. On circlePath() it spans 200 degrees, less than a lap, so the second
    // lap is never mistaken for the first.
    for (std::size_t i = pathCursor_; i + 1 < path.size() && i < pathCursor_ + 40; ++i) {
        float t;
        const float d = distanceToSegment(rear, path[i], path[i + 1], t);
        if (d < bestD) {
            bestD = d;
            best = i;
            bestT = t;
        }
    }
    pathCursor_ = best;
    // Looks further ahead at speed for smoother steering: 10 m at 30 km/h, and never less than 6 m
    // or more than 20 m.
    const float lookahead = std::clamp(0.6f * std::abs(v) + 5.0f, 6.0f, 20.0f);
    // The walk below starts at the beginning of the nearest segment, so the part already covered
    // is added back. If the path runs out first, the target stays at its last point.
    float remaining = lookahead + glm::length(path[best + 1] - path[best]) * bestT;
    glm::vec2 target = path.back();
    for (std::size_t i = best; i + 1 < path.size(); ++i) {
        const float seg = glm::length(path[i + 1] - path[i]);
        if (remaining <= seg) {
            target = path[i] + (path[i + 1] - path[i]) * (remaining / std::max(seg, 1e-4f));
            break;
        }
        remaining -= seg;
    }
    const glm::vec3 f3 = world_.pose(truck.body()).rotation * glm::vec3(0, 0, 1);
    const glm::vec2 fwd = glm::normalize(glm::vec2(f3.x, f3.z));
    const glm::vec2 right{fwd.y, -fwd.x};
    const glm::vec2 d = target - rear;
    const float alpha = std::atan2(glm::dot(d, right), glm::dot(d, fwd));
    // Angle of the circular arc that leads the rear axle through the target. With a 4.5 m
    // wheelbase and a target 10 m away, 15 degrees to the right, it is atan(2 * 4.5 * 0.259 / 10),
    // about 13 degrees.
    const float delta =
        std::atan(2.0f * truck.tuning().wheelbase * std::sin(alpha) / glm::length(d)) * 180.0f / kPi;

    VehicleInputs in;
    // Steering input is a fraction of the lock available at this speed, not an angle.
    in.steering = std::clamp(delta / truck.maxSteerAngleDeg(v), -1.0f, 1.0f);
    const float err = targetSpeed - v;
    // The integral supplies the throttle needed to hold speed once the error is gone. It can't go
    // negative, and the cap limits overshoot after a long climb to the target.
    speedIntegral_ = std::clamp(speedIntegral_ + err * kDt * 0.05f, 0.0f, 0.6f);
    // Up to 0.3 m/s too fast only eases the throttle; beyond that the brakes come on, at 0.15 for
    // 1 m/s over. The gap avoids flicking between the two.
    if (err > -0.3f) in.throttle = std::clamp(0.4f * err + speedIntegral_, 0.0f, 1.0f);
    else in.brake = std::clamp(-0.15f * err, 0.0f, 1.0f);
    return in;
}

FeelFigures measureFeel(const TruckTuning& tuning) {
    FeelFigures f;
    {
        ProvingGround g(tuning);
        for (int i = 0; i < 25; ++i) g.step({});
        const float start = g.time();
        // Stays infinite if 90 s pass without reaching 80 km/h; the braking run is then skipped
        // and its figures stay zero.
        f.zeroTo80S = std::numeric_limits<float>::infinity();
        while (g.time() - start < 90.0f) {
            g.step({0.0f, 1.0f, 0.0f, 0.0f});
            if (g.rig().truck().speed() >= 80.0f / 3.6f) {
                f.zeroTo80S = g.time() - start;
                break;
            }
        }
        if (std::isfinite(f.zeroTo80S)) {
            const glm::vec3 from = g.truckPosition();
            // Braking goes on from the same run, so it starts at the speed just reached. The count
            // caps it at 30 s.
            for (int i = 0; i < 1500 && g.rig().truck().speed() > 0.05f; ++i) {
                g.step({0.0f, 0.0f, 1.0f, 0.0f});
                f.brakeHitchMaxDeg = std::max(f.brakeHitchMaxDeg, std::abs(g.rig().hitchAngleDeg()));
            }
            f.brakeFrom80M = glm::length(g.truckPosition() - from);
        }
    }
    f.topSpeedKmh = measureTopSpeed(tuning);
    return f;
}

float measureTopSpeed(const TruckTuning& tuning) {
    ProvingGround g(tuning);
    for (int i = 0; i < 25; ++i) g.step({});
    // Starting near the limit leaves the 35 s for creeping up to the governed speed; the result is
    // the highest speed seen, not the last.
    g.rig().setForwardSpeed(85.0f / 3.6f);
    float top = 0.0f;
    const float start = g.time();
    while (g.time() - start < 35.0f) {
        g.step({0.0f, 1.0f, 0.0f, 0.0f});
        top = std::max(top, g.rig().truck().speed() * 3.6f);
    }
    return top;
}

JunctionTurnResult junctionTurn(const TruckTuning& tuning) {
    ProvingGround g(tuning);
    const auto path = junctionPath();
    const float speed = 20.0f / 3.6f;
    for (int i = 0; i < 25; ++i) g.step({});
    g.rig().setForwardSpeed(speed);
    JunctionTurnResult r;
    float after = 0.0f;
    glm::vec3 last = g.truckRearAxle();
    for (int i = 0; i < 4000; ++i) {
        g.step(g.follow(path, speed));
        const float hitch = std::abs(g.rig().hitchAngleDeg());
        r.hitchMaxDeg = std::max(r.hitchMaxDeg, hitch);
        const glm::vec3 rear = g.truckRearAxle();
        if (rear.x > 15.0f) {
            after += glm::length(rear - last);
            // Overwritten whenever the hitch is still at 5 degrees or more, so a late swing
            // counts: under 5 at 8 m but back over it at 12 m gives 12. Stays zero if the hitch is
            // already straight when the turn ends.
            if (hitch >= 5.0f) r.settleDistanceM = after;
            if (after > 60.0f) break;
        }
        last = rear;
    }
    return r;
}

float steadyTurnTrailerSlip(const TruckTuning& tuning) {
    ProvingGround g(tuning);
    const auto path = circlePath(30.0f, 2);
    const float speed = 30.0f / 3.6f;
    for (int i = 0; i < 25; ++i) g.step({});
    g.rig().setForwardSpeed(speed);
    float worst = 0.0f;
    const float start = g.time();
    while (g.time() - start < 30.0f) {
        g.step(g.follow(path, speed));
        // The first 15 s are left out so that the swing into the turn doesn't count. A truck
        // without a trailer gives zero.
        if (g.time() - start > 15.0f && g.rig().trailer())
            worst = std::max(worst, std::abs(g.rig().trailer()->axleSidewaysSpeed()));
    }
    return worst;
}

float restDrift(const TruckTuning& tuning, float seconds) {
    ProvingGround g(tuning);
    for (int i = 0; i < 100; ++i) g.step({});
    const glm::vec3 from = g.truckPosition();
    // The added half rounds to the nearest step, so a quotient just under a whole number doesn't
    // lose one.
    const int steps = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < steps; ++i) g.step({});
    return glm::length(g.truckPosition() - from);
}

float seamSpeedLoss(const TruckTuning& tuning) {
    constexpr float seam = 120.0f;
    auto run = [&](float split) {
        ProvingGround g(tuning, split);
        for (int i = 0; i < 25; ++i) g.step({});
        g.rig().setForwardSpeed(50.0f / 3.6f);
        while (g.truckPosition().z < seam + 40.0f && g.time() < 60.0f) g.step({});
        return g.rig().truck().speed();
    };
    const float plain = run(0.0f);
    const float seamed = run(seam);
    // Dividing by the plain run cancels ordinary rolling losses: 13.0 against 12.9 m/s gives about
    // 0.008. If the plain run ends without forward speed, the result is a total loss.
    return plain > 0.0f ? (plain - seamed) / plain : 1.0f;
}

}  // namespace engine
