#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Puts the truck (and its trailer, straight behind it) back on the road at the waypoint passed
// last, holds both still for 0.1 s and releases them. With no waypoint passed yet the truck goes to
// the nearest waypoint of the network, or, with no network, is stood upright where it is: it is
// never left kinematic.
class TruckReset : public engine::Component {
public:
    // The traffic system's pause and restart while the truck is moved.
    static inline std::function<void()> pauseTraffic;
    static inline std::function<void()> restartTraffic;

    bool truck = true;     // only the player's truck releases itself and restarts the traffic
    int resets = 0;        // how many resets ran (for the HUD and tests)
    engine::vec3 lastResetPosition{0.0f};  // scene frame at the time of the reset
    int lastResetWaypoint = -1;            // the waypoint it went to; -1 for none

    void ResetVehicle();
    void Contador();
    bool pending() const { return pending_; }

    // Where a reset puts the truck: scene position and rotation.
    struct Pose {
        engine::vec3 position;
        engine::quat rotation;
        int waypoint = -1;
    };
    Pose resetPose() const;

private:
    bool pending_ = false;
};
