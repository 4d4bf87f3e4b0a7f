#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
class VehicleController;
}  // namespace engine

namespace navigation {
class PathFinder;
}

// The GPS panel: truck speed, distance and time to go, the limit of the road ahead, and a blinking
// warning while the truck is faster than that limit.
class GPSInfos : public engine::Component {
public:
    engine::Ref<engine::Text> truckSpeedTxt;
    engine::Ref<engine::Text> distanceTxt;
    engine::Ref<engine::Text> timeTxt;
    engine::Ref<engine::Text> speed;  // the limit
    engine::Ref<engine::GameObject> overLimit;
    engine::Ref<engine::VehicleController> vehicleController;
    engine::Ref<navigation::PathFinder> pathFinder;

    bool isActive = false;  // blink phase
    float truckSpeed = 0.0f;    // whole km/h
    float currentSpeed = 0.0f;  // whole km/h of the limit
    bool blickOverLimitSpeed = false;
    float timeToExecuteAttInfo = 0.0f;
    float timeToExecuteBlinkOverLimit = 0.0f;

    void update() override;
    void AttInfos();
    void BlinkOverLimit();
};
