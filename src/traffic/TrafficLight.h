#pragma once

#include <array>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "traffic/TraficLightStatus.h"

namespace engine {
class MeshRenderer;
}

// One approach of a junction: the waypoint it guards and its post under the controller.
struct TrafficLight {
    int targetWaypointIndex = -1;  // index into PathFinder::path
    TraficLightStatus currentStatus = TraficLightStatus::red;
    engine::vec3 position{0.0f};   // local position of the post
    int rotation = 0;              // turn of the post about y, degrees
    // Red, green, yellow.
    std::array<engine::Ref<engine::MeshRenderer>, 3> listOfLights{};
};
