#include "platform/render/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::waitBeforeNextFrame(double now) {
    if (period_ <= 0.0) return 0.0;
    if (next_ < 0.0 || now > next_ + period_) next_ = now;  // first frame, or far behind: resync
    next_ += period_;
    return std::max(0.0, next_ - now);
}

}  // namespace engine
