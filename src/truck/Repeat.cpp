#include "truck/Repeat.h"

#include "platform/core/Time.h"

namespace truck {

engine::Sequence repeatEvery(const engine::Time& time, float delay, float period, std::function<void()> step) {
    // A hair of slack so that sums of float periods land on the frame they name.
    constexpr double kSlack = 1e-6;
    double due = time.time + delay;
    if (delay > 0.0f) co_await engine::waitForTime(due - kSlack);
    for (;;) {
        step();
        due += period;
        co_await engine::waitForTime(due - kSlack);
    }
}

}  // namespace truck
