#pragma once

#include <array>

namespace engine {

// A diesel with a torque curve and its own automatic gearbox. Gear 0 is neutral, -1 reverse.
class Drivetrain {
public:
    static constexpr int kForwardGears = 8;

    explicit Drivetrain(float powerKw, float wheelRadius);

    // demand: 0..1 of throttle in the direction of `reverse`; wheelSpeed: signed m/s.
    // Returns the drive torque summed over the driven wheels, N m, signed along the body's forward.
    float update(float dt, float demand, bool reverse, float wheelSpeed);

    int gear() const { return gear_; }
    float rpm() const { return rpm_; }
    float peakTorque() const { return peakTorque_; }
    // Normalised torque curve, 0..1 of the peak.
    static float torqueFraction(float rpm);

    static constexpr float kIdleRpm = 600.0f;
    static constexpr float kMaxRpm = 2200.0f;
    static constexpr float kUpshiftRpm = 1750.0f;
    static constexpr float kDownshiftRpm = 1050.0f;
    static constexpr float kGovernedSpeed = 95.0f / 3.6f;
    static constexpr float kReverseLimit = 12.0f / 3.6f;

private:
    float ratio(int gear) const;
    float engineRpmAt(int gear, float wheelSpeed) const;

    float wheelRadius_;
    float peakTorque_;
    int gear_ = 1;
    float rpm_ = kIdleRpm;
    float shiftTimer_ = 0.0f;
    std::array<float, kForwardGears> ratios_{};
};

}  // namespace engine
