#include "platform/core/FrameCosts.h"

#include <chrono>

namespace engine {
namespace {

thread_local CostScope* gInnermost = nullptr;

// The steady clock, not a CPU-time clock: it is read without a system call, and a headless frame
// runs on one thread anyway.
std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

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
    const std::int64_t now = nowNanos();
    kind_ = kind;
    since_ = now;
    outer_ = gInnermost;
    if (outer_) FrameCosts::totals_[static_cast<int>(outer_->kind_)] += now - outer_->since_;
    gInnermost = this;
    active_ = true;
}

void CostScope::end() {
    const std::int64_t now = nowNanos();
    FrameCosts::totals_[static_cast<int>(kind_)] += now - since_;
    if (outer_) outer_->since_ = now;
    gInnermost = outer_;
}

}  // namespace engine
