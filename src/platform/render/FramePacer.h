#pragma once

namespace engine {

// Keeps a steady frame rate: given the time now, says how long to wait before the next frame.
// A frame that ran late is never followed by a sleep, nor do the following ones rush to catch up.
class FramePacer {
public:
    explicit FramePacer(float targetFps = 60.0f) { setTarget(targetFps); }
    // 0 or less: no cap.
    void setTarget(float fps) { period_ = fps > 0.0f ? 1.0 / double(fps) : 0.0; }
    // Seconds to sleep before starting the next frame; call once per frame with the current time.
    double waitBeforeNextFrame(double nowSeconds);

private:
    double period_ = 0.0;
    double next_ = -1.0;
};

}  // namespace engine
