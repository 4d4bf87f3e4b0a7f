#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;

enum class WaitKind { None, NextFrame, FixedStep, ScaledSeconds, RealSeconds, EndOfFrame, Until, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;          // target time for the second waits
    long frame = 0;              // frame the wait began in
    std::uint64_t child = 0;     // sequence id awaited
    std::function<bool()> predicate;
};

// A coroutine that runs over frames: `co_await nextFrame()`, `co_await waitSeconds(1.5f)`, ...
// Start it with Component::startSequence; it then belongs to that component.
class Sequence {
public:
    struct promise_type {
        WaitState wait;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence runs it as a child and resumes the parent once it has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool atTime = false;  // `seconds` is the scaled time to wait for, not a span
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
inline WaitAwaiter fixedStep() { return {WaitKind::FixedStep, 0.0, {}}; }
inline WaitAwaiter waitSeconds(float seconds) { return {WaitKind::ScaledSeconds, seconds, {}}; }
// Until the scaled time reaches `time`: a fixed beat, where a span would drift by the frame's lateness.
inline WaitAwaiter waitForTime(double time) { return {WaitKind::ScaledSeconds, time, {}, true}; }
inline WaitAwaiter waitRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
inline WaitAwaiter waitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }

}  // namespace engine
