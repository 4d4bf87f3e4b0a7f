#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Where a frame's time goes, for benchmarks. Off by default; while off a scope costs one test.
enum class CostKind : int { Physics, Triggers, UI, GameLogic, Other, Count };

class FrameCosts {
public:
    static void setEnabled(bool on);
    static bool enabled() { return enabled_; }
    static void reset();
    // Exclusive nanoseconds: time in a nested scope counts only for the inner kind.
    static std::int64_t nanoseconds(CostKind kind);
    static const char* name(CostKind kind);

private:
    friend class CostScope;
    static inline bool enabled_ = false;
    // In ticks of the scopes' clock, turned into nanoseconds when read.
    static inline std::array<std::int64_t, static_cast<int>(CostKind::Count)> totals_{};
};

// Charges the time until it ends to `kind`, pausing the scope it sits in.
class CostScope {
public:
    explicit CostScope(CostKind kind) {
        if (FrameCosts::enabled_) begin(kind);
    }
    ~CostScope() {
        if (active_) end();
    }
    CostScope(const CostScope&) = delete;
    CostScope& operator=(const CostScope&) = delete;

    // Charges the time so far to the current kind and what follows to `kind`: one clock read
    // where ending one scope and beginning the next would take two.
    void switchTo(CostKind kind) {
        if (active_) change(kind);
    }

private:
    void begin(CostKind kind);
    void change(CostKind kind);
    void end();

    CostScope* outer_ = nullptr;
    std::int64_t since_ = 0;
    CostKind kind_ = CostKind::Other;
    bool active_ = false;
};

}  // namespace engine
