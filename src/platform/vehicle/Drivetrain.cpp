/*
 * Turns throttle demand and wheel speed into drive torque, one step at a time. The constructor
 * derives peak torque and the gear ratios; update() then picks a gear from road speed, works out
 * engine rpm, and multiplies curve, governor and gearing into a torque. Gear and shift timer carry
 * over between calls, so each step needs one call with its true dt.
 */
#include "platform/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kFinalDrive = 3.4f;
constexpr float kFirstGear = 9.0f;
constexpr float kReverseGear = 9.5f;
constexpr float kEfficiency = 0.9f;
constexpr float kShiftTime = 0.35f;  // torque is cut while the gearbox changes
constexpr float kPeakPowerRpm = 1700.0f;
constexpr float kRadPerSecToRpm = 9.549296585513721f;

struct CurvePoint {
    float rpm;
    float fraction;
};
constexpr CurvePoint kCurve[] = {{600, 0.55f}, {1000, 1.0f}, {1400, 1.0f}, {1700, 0.92f},
                                 {1900, 0.78f}, {2100, 0.5f}, {2200, 0.0f}};

}  // namespace

Drivetrain::Drivetrain(float powerKw, float wheelRadius) : wheelRadius_(wheelRadius) {
    // Peak power where the curve gives 92 % of peak torque.
    peakTorque_ = powerKw * 1000.0f / (0.92f * kPeakPowerRpm / kRadPerSecToRpm);
    // Ratios fall geometrically from 9.0 to 1.0: with eight gears the step is 9^(1/7), about 1.37,
    // giving 9.0, 6.58, 4.80 and so on.
    const float step = std::pow(kFirstGear, 1.0f / static_cast<float>(kForwardGears - 1));
    float r = kFirstGear;
    for (auto& g : ratios_) {
        g = r;
        r /= step;
    }
}

float Drivetrain::torqueFraction(float rpm) {
    if (rpm <= kCurve[0].rpm) return kCurve[0].fraction;
    for (std::size_t i = 1; i < std::size(kCurve); ++i) {
        if (rpm <= kCurve[i].rpm) {
            // Linear between neighbouring points: 1800 rpm lies halfway from 1700 to 1900, so the
            // fraction is 0.85. Past the last point it is zero.
            const float t = (rpm - kCurve[i - 1].rpm) / (kCurve[i].rpm - kCurve[i - 1].rpm);
            return kCurve[i - 1].fraction + t * (kCurve[i].fraction - kCurve[i - 1].fraction);
        }
    }
    return 0.0f;
}

float Drivetrain::ratio(int gear) const {
    if (gear < 0) return kReverseGear;
    if (gear == 0) return 0.0f;
    return ratios_[static_cast<std::size_t>(gear - 1)];
}

float Drivetrain::engineRpmAt(int gear, float wheelSpeed) const {
    return std::abs(wheelSpeed) / wheelRadius_ * ratio(gear) * kFinalDrive * kRadPerSecToRpm;
}

float Drivetrain::update(float dt, float demand, bool reverse, float wheelSpeed) {
    demand = std::clamp(demand, 0.0f, 1.0f);
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    const float forwardSpeed = reverse ? -wheelSpeed : wheelSpeed;

    if (reverse) {
        gear_ = -1;
    } else {
        if (gear_ < 1) gear_ = 1;
        // Pick the gear the road speed asks for; a far over-revved engine skips the wait.
        float wheelRpm = engineRpmAt(gear_, forwardSpeed);
        while (gear_ < kForwardGears && (wheelRpm > kMaxRpm || (wheelRpm > kUpshiftRpm && shiftTimer_ <= 0.0f &&
                                                                demand > 0.0f))) {
            ++gear_;
            shiftTimer_ = kShiftTime;
            wheelRpm = engineRpmAt(gear_, forwardSpeed);
            // An ordinary upshift moves one gear and then waits out the timer; only an engine
            // still above kMaxRpm goes on to the next gear in the same step.
            if (wheelRpm <= kMaxRpm) break;
        }
        // An upshift at 1750 rpm lands near 1280, well above the 1050 threshold here, so the two
        // loops don't hunt between gears.
        while (gear_ > 1 && engineRpmAt(gear_, forwardSpeed) < kDownshiftRpm &&
               engineRpmAt(gear_ - 1, forwardSpeed) < kUpshiftRpm - 100.0f) {
            --gear_;
            if (demand > 0.0f) shiftTimer_ = kShiftTime;
        }
    }

    // Rolling against the chosen direction counts as standing still, so the slipping clutch sets
    // the rpm: 1100 at full demand, where the curve gives full torque.
    const float wheelRpm = engineRpmAt(gear_, std::max(forwardSpeed, 0.0f));
    // Below the clutch's lock-up speed it slips and the engine runs where the pedal puts it.
    const float clutchRpm = kIdleRpm + demand * 500.0f;
    rpm_ = std::max(wheelRpm, clutchRpm);

    float governor = 1.0f;
    const float limit = reverse ? kReverseLimit : kGovernedSpeed;
    // Drive fades out linearly over the last 1 m/s below the limit and is zero at or above it.
    governor = std::clamp((limit - forwardSpeed) / 1.0f, 0.0f, 1.0f);

    const float gearing = ratio(gear_) * kFinalDrive * kEfficiency;
    float torque = 0.0f;
    if (shiftTimer_ <= 0.0f || reverse) torque = demand * governor * torqueFraction(rpm_) * peakTorque_ * gearing;
    // A closed throttle lets the engine hold the truck back a little.
    if (demand <= 0.0f && forwardSpeed > 1.0f && shiftTimer_ <= 0.0f)
        torque = -0.08f * peakTorque_ * gearing * std::min(rpm_ / kMaxRpm, 1.0f);
    // Torque was worked out along the direction of travel; reverse flips it to the body's forward
    // axis.
    return reverse ? -torque : torque;
}

}  // namespace engine
