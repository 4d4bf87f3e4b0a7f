#pragma once

#include "platform/core/Component.h"

// The garage music on its own source. Stand-in until the music itself is made: it keeps the
// playing flag the garage menu asks about.
class MenuSFX : public engine::Component {
public:
    static bool isPlaying;
    static void PlaySFX();
    static void StopPlaySFX();
};
