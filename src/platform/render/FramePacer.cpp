#include "platform/render/FramePacer.h"

namespace engine {

double FramePacer::waitBeforeNextFrame(double now) {
    if (period_ <= 0.0) return 0.0;
    if (next_ < 0.0) next_ = now;
    next_ += period_;
    // Behind: start the next frame at once and count its period from now. Sleeping here would
    // add a whole period to every slow frame.
    if (next_ <= now) {
        next_ = now;
        return 0.0;
    }
    return next_ - now;
}

}  // namespace engine
