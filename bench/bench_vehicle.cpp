// Feel figures of every truck and the cost of one physics step with a truck, its trailer and
// ten traffic cars on wheel colliders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/Log.h"
#include "platform/vehicle/ProvingGround.h"
#include "platform/vehicle/TruckTuning.h"

namespace {

using namespace engine;

// A small car on four wheel colliders, as the traffic uses them.
BodyHandle addTrafficCar(PhysicsWorld& world, glm::vec3 at, std::vector<WheelHandle>& wheels) {
    BodyDesc d;
    d.colliders.push_back(CollisionShape::box({0.9f, 0.5f, 2.1f}, {0.0f, 0.9f, 0.0f}));
    d.mass = 1300.0f;
    // The centre of mass lies 0.3 m below the centre of the box, which makes the car less ready to
    // roll over.
    d.centerOfMass = {0.0f, 0.6f, 0.0f};
    d.pose.position = at;
    d.tag = "Vehicle";
    const BodyHandle car = world.createBody(d);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.3f, 1.3f}) {
            WheelDesc w;
            w.radius = 0.33f;
            w.suspensionTravel = 0.2f;
            w.mountPoint = {x, 0.33f + 0.12f, z};
            // 325 kg is a quarter of the 1 300 kg car. The spring, about 39 900 N/m, carries it at
            // 0.08 m of compression, which leaves 0.12 m of the 0.2 m travel: the height of the
            // mount above the wheel centre.
            w.springRate = 325.0f * 9.81f / 0.08f;
            // This is 2 x ratio x sqrt(k x m) with a damping ratio of 0.6, about 4 300 N s/m, so a
            // bump dies out after a small overshoot.
            w.damperRate = 2.0f * 0.6f * std::sqrt(w.springRate * 325.0f);
            const WheelHandle h = world.addWheel(car, w);
            // The torque is set once and not touched again, so the cars go on pulling through all
            // the steps.
            world.setWheelMotorTorque(h, 300.0f);
            wheels.push_back(h);
        }
    return car;
}

double stepCostMs(int steps) {
    // The id has to be in the tuning table, since the result of the lookup is used without a null
    // check.
    const TruckTuning& tuning = *findTruckTuning("peperbelt386");
    ProvingGround g(tuning);
    std::vector<WheelHandle> wheels;
    // The ten cars alternate between x = -6 and x = 6, from z = 20 to z = 128 in steps of 12 m.
    for (int i = 0; i < 10; ++i)
        addTrafficCar(g.world(), {(i % 2 ? 6.0f : -6.0f), 0.5f, 20.0f + 12.0f * static_cast<float>(i)}, wheels);
    // These steps are left out of the timing, so the clock starts with the rig already under way.
    for (int i = 0; i < 50; ++i) g.step({0.0f, 1.0f, 0.0f, 0.0f});
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) g.step({0.1f, 1.0f, 0.0f, 0.0f});
    const auto t1 = std::chrono::steady_clock::now();
    // This is a mean, not a median: one slow step raises it.
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / steps;
}

void BM_PhysicsStepTruckTrailerTraffic(benchmark::State& state) {
    const TruckTuning& tuning = *findTruckTuning("peperbelt386");
    ProvingGround g(tuning);
    std::vector<WheelHandle> wheels;
    for (int i = 0; i < 10; ++i)
        addTrafficCar(g.world(), {(i % 2 ? 6.0f : -6.0f), 0.5f, 20.0f + 12.0f * static_cast<float>(i)}, wheels);
    int n = 0;
    // The setup above the loop is not timed. The reset inside it is, but it comes once in 2 000
    // steps.
    for (auto _ : state) {
        g.step({0.0f, 1.0f, 0.0f, 0.0f});
        // Keep the rig on the road: start again once it has run a long way.
        if (++n % 2000 == 0) g.rig().reset({{0.0f, 0.05f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    }
}
BENCHMARK(BM_PhysicsStepTruckTrailerTraffic);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("%-16s %-8s %8s %8s %8s %8s %10s %10s %10s\n", "truck", "class", "0-80 s", "top km/h", "brake m",
                "hitch", "turn max", "settle m", "slip m/s");
    FeelFigures worst;
    JunctionTurnResult turnWorst;
    for (const TruckTuning& t : truckTunings()) {
        const FeelFigures f = measureFeel(t);
        // A rigid truck skips both trailer tests and keeps the default values, so its slip prints
        // as 0.00.
        JunctionTurnResult turn;
        float slip = 0.0f;
        if (t.hasTrailer()) {
            turn = junctionTurn(t);
            slip = steadyTurnTrailerSlip(t);
        }
        // The id is copied into a std::string to give %s a terminated text; the temporary lives
        // until printf returns.
        std::printf("%-16s %-8s %8.1f %8.1f %8.1f %8.2f %10.1f %10.1f %10.2f\n", std::string(t.id).c_str(),
                    t.hasTrailer() ? "tractor" : "rigid", f.zeroTo80S, f.topSpeedKmh, f.brakeFrom80M,
                    f.brakeHitchMaxDeg, turn.hitchMaxDeg, turn.settleDistanceM, slip);
        // Despite their names, these two keep the results of the reference truck, not the worst of
        // all trucks; the JSON line reports them.
        if (t.id == "peperbelt386") {
            worst = f;
            turnWorst = turn;
        }
    }
    const TruckTuning& ref = *findTruckTuning("peperbelt386");
    const float drift = restDrift(ref, 60.0f);
    const float seam = seamSpeedLoss(ref);
    const double stepMs = stepCostMs(1000);
    // The seam loss is a fraction, so 0.012 prints as 1.200 %.
    std::printf("reference truck peperbelt386: rest drift %.4f m in 60 s, seam loss %.3f %%\n", drift, seam * 100.0f);
    std::printf("{\"zero_to_80_s\":%.2f,\"top_speed_kmh\":%.1f,\"brake_80_m\":%.1f,\"hitch_max_deg\":%.2f,"
                "\"turn_hitch_max_deg\":%.1f,\"turn_settle_m\":%.1f,\"rest_drift_m\":%.4f,\"seam_loss_pct\":%.3f,"
                "\"step_ms\":%.4f}\n",
                worst.zeroTo80S, worst.topSpeedKmh, worst.brakeFrom80M, worst.brakeHitchMaxDeg, turnWorst.hitchMaxDeg,
                turnWorst.settleDistanceM, drift, seam * 100.0f, stepMs);
    return 0;
}
