#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace content::vehicles {

// Turns the visible wheels of a truck or trailer: steered pivots follow the vehicle's first
// wheel steer angle, and every wheel rolls at the body's forward speed. The wheel objects are
// the template's: a pivot (yaw) with the tyre (spin about x) as its first child.
class WheelAnimator : public engine::Component {
public:
    struct Wheel {
        engine::Ref<engine::GameObject> pivot;
        engine::Ref<engine::GameObject> tyre;
        float radius = 0.5f;
        bool steered = false;
    };
    std::vector<Wheel> wheels;

    void addWheel(engine::GameObject& pivot, float radius, bool steered);
    // Forward speed the wheels roll at, m/s: the vehicle physics' own, or the body's.
    float rollingSpeed() const;
    float steerAngle() const;
    float spinDegrees() const { return spin_; }

    void lateUpdate() override;

private:
    float spin_ = 0.0f;
};

}  // namespace content::vehicles
