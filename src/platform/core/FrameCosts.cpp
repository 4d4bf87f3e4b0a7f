#include "platform/core/FrameCosts.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace engine {
namespace {

thread_local CostScope* gInnermost = nullptr;

std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A wall clock, not a CPU-time one (a headless frame runs on one thread anyway), read a few dozen
// times a frame: the time-stamp counter costs a third of a steady-clock read. Its rate is found
// against the steady clock over the time measured, so it is used only where the processor says it
// ticks at one rate whatever the core's speed or sleep.
#if defined(__x86_64__) || defined(__i386__)
bool counterIsInvariant() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000007u, &a, &b, &c, &d) && (d & (1u << 8)) != 0;
}
const bool gCounterInvariant = counterIsInvariant();
std::int64_t nowTicks() { return gCounterInvariant ? static_cast<std::int64_t>(__rdtsc()) : steadyNanos(); }
#else
std::int64_t nowTicks() { return steadyNanos(); }
#endif

struct ClockPair {
    std::int64_t ticks = 0;
    std::int64_t nanos = 0;
    static ClockPair now() { return {nowTicks(), steadyNanos()}; }
};
ClockPair gOrigin = ClockPair::now();

}  // namespace

void FrameCosts::setEnabled(bool on) {
    if (on && !enabled_) gOrigin = ClockPair::now();
    enabled_ = on;
}

void FrameCosts::reset() {
    totals_.fill(0);
    gOrigin = ClockPair::now();
}

std::int64_t FrameCosts::nanoseconds(CostKind kind) {
    const ClockPair now = ClockPair::now();
    const double ticks = static_cast<double>(now.ticks - gOrigin.ticks);
    const double nanosPerTick = ticks > 0.0 ? static_cast<double>(now.nanos - gOrigin.nanos) / ticks : 1.0;
    return static_cast<std::int64_t>(static_cast<double>(totals_[static_cast<int>(kind)]) * nanosPerTick);
}

const char* FrameCosts::name(CostKind kind) {
    switch (kind) {
        case CostKind::Physics: return "physics";
        case CostKind::Triggers: return "triggers";
        case CostKind::UI: return "ui";
        case CostKind::GameLogic: return "game_logic";
        case CostKind::Other: return "other";
        case CostKind::Count: break;
    }
    return "?";
}

void CostScope::begin(CostKind kind) {
    const std::int64_t now = nowTicks();
    kind_ = kind;
    since_ = now;
    outer_ = gInnermost;
    if (outer_) FrameCosts::totals_[static_cast<int>(outer_->kind_)] += now - outer_->since_;
    gInnermost = this;
    active_ = true;
}

void CostScope::change(CostKind kind) {
    const std::int64_t now = nowTicks();
    FrameCosts::totals_[static_cast<int>(kind_)] += now - since_;
    kind_ = kind;
    since_ = now;
}

void CostScope::end() {
    const std::int64_t now = nowTicks();
    FrameCosts::totals_[static_cast<int>(kind_)] += now - since_;
    if (outer_) outer_->since_ = now;
    gInnermost = outer_;
}

}  // namespace engine
