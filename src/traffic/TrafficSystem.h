#pragma once

#include "platform/core/Component.h"

// The traffic system. Stand-in until the traffic cars come: it is handed the player's truck and
// keeps the pause state that the world shift and the truck reset ask for.
class TrafficSystem : public engine::Component {
public:
    engine::Ref<engine::GameObject> vehicle;  // the player's truck
    bool paused = false;
    int restarts = 0;

    void Pause();
    void Restart();
};
