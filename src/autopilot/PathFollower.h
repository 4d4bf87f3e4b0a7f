#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/vehicle/VehicleInputs.h"

namespace autopilot {

// One point of the line the autopilot drives along, on the ground plane (scene x, z).
struct CoursePoint {
    glm::vec2 position{0.0f};
    float speedLimit = 0.0f;  // m/s on the way to this point
};

// What the follower needs to know of the truck.
struct TruckState {
    glm::vec2 front{0.0f};     // the truck's origin: the ground under its front bumper
    glm::vec2 forward{0.0f, 1.0f};
    float speed = 0.0f;        // m/s, signed
    float frontAxle = 1.5f;    // metres behind the front bumper
    float wheelbase = 4.0f;    // front axle to rear axle group
};

// Pure pursuit along a course with a speed plan: keeps under each point's limit, slows for bends
// so the sideways acceleration stays low, and stops with the front bumper on the last point.
class PathFollower {
public:
    static constexpr float kLateralAccel = 1.6f;   // m/s^2 in bends
    static constexpr float kBraking = 1.4f;        // m/s^2 planned deceleration
    static constexpr float kPlanDistance = 220.0f; // metres of course looked at for the speed plan
    static constexpr float kStopTolerance = 0.8f;  // metres short of the last point that count as there

    // The course ends in a stop. An empty course holds the truck still.
    void setCourse(const std::vector<CoursePoint>& course);
    engine::VehicleInputs step(const TruckState& truck, float dt);

    // Metres along the course from the truck's front to its last point.
    float remaining() const { return remaining_; }
    bool stopped() const { return stopped_; }
    float targetSpeed() const { return targetSpeed_; }

    // The highest speed that still lets a truck take a bend through a, b, c.
    static float bendSpeed(glm::vec2 a, glm::vec2 b, glm::vec2 c);

private:
    std::vector<CoursePoint> course_;
    std::vector<float> pointSpeed_;
    std::vector<float> bend_;  // bendSpeed at each inner point
    std::vector<CoursePoint> previous_;
    std::vector<float> previousBend_;
    float integral_ = 0.0f;
    float remaining_ = 0.0f;
    float targetSpeed_ = 0.0f;
    bool stopped_ = false;
};

}  // namespace autopilot
