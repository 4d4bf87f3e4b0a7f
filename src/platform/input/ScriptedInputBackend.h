#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/input/InputScript.h"

namespace engine {

class Input;

// Plays an InputScript into an Input, frame by frame. Call deliver() between
// Input::beginFrame() and Input::endFrame() with the simulated time at the start of the frame:
// every event whose time has come is applied in file order. Key and pointer events go straight
// into the Input; press and quit are handed back for the engine to carry out.
class ScriptedInputBackend {
public:
    // Times are sums of fixed frame steps; this absorbs their rounding (2.0 s is frame 120 at 60 Hz).
    static constexpr double kTimeTolerance = 1e-6;

    explicit ScriptedInputBackend(InputScript script);

    std::span<const ScriptEvent> deliver(double now, Input& input);

    bool finished() const { return next_ >= script_.events.size(); }
    std::size_t delivered() const { return next_; }
    const InputScript& script() const { return script_; }

private:
    InputScript script_;
    std::size_t next_ = 0;
    std::vector<ScriptEvent> commands_;  // reused every frame
};

}  // namespace engine
