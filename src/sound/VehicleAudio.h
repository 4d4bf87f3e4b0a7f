#pragma once

#include "platform/core/Component.h"

// The truck's vehicle audio: silent in the garage, switched on (enabled) when a mission starts.
// Stand-in until the engine sounds come; the switch is the component's enabled flag.
class VehicleAudio : public engine::Component {
public:
    bool engineRunning() const { return isActiveAndEnabled(); }
};
