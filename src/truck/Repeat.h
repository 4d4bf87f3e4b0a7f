#pragma once

#include <functional>

#include "platform/core/Sequence.h"

namespace engine {
struct Time;
}

namespace truck {

// Runs `step` after `delay` seconds of scaled time (at once for 0) and then every `period`
// seconds, on a fixed beat: a late frame does not push the following steps back. Start it with
// startSequence; stopSequence ends it.
engine::Sequence repeatEvery(const engine::Time& time, float delay, float period, std::function<void()> step);

}  // namespace truck
