#pragma once

#include "platform/core/Component.h"

// The sky's time keeper: whether the time of day advances. The garage sky stands still; a drive
// lets it run. Stand-in for the sky component, which will read this switch.
class SkyTimeKeeper : public engine::Component {
public:
    bool useTimeProgression = true;
    static void setTimeProgression(bool on);
};
