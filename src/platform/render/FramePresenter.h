#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

// Shows frames drawn offscreen from a second GL context, current on the same window in a thread
// of its own. A software driver's swap waits for everything its context has queued; here the
// game's context never swaps, so the driver bins the next frame while it rasterizes this one.
// Two offscreen targets alternate: a frame draws into the one whose last frame is shown.
class FramePresenter {
public:
    // Null when the driver gives no second context sharing with `context` (draw direct then).
    // `context` must be current on the calling thread; it stays so.
    static std::unique_ptr<FramePresenter> create(SDL_Window* window, SDL_GLContext context, bool vsync);
    // Shows what is queued, then stops the thread; the game's context must be current.
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // The framebuffer the next frame draws into, sized `size`. Waits until the frame drawn into
    // it before is shown; the same target until submit().
    unsigned beginFrame(glm::ivec2 size);
    // Hands the frame drawn since beginFrame to the thread and returns at once.
    void submit();
    // Waits until every submitted frame is shown.
    void waitUntilShown();
    long framesShown() const;

private:
    struct Target {
        unsigned framebuffer = 0, colour = 0, depth = 0;
        glm::ivec2 size{0};
    };
    struct Frame {
        void* fence = nullptr;  // GLsync
        unsigned colour = 0;
        glm::ivec2 size{0};
    };

    FramePresenter(SDL_Window* window, SDL_GLContext context, SDL_GLContext own, bool vsync);
    void run();
    void show(const Frame& frame, unsigned readFramebuffer);
    void allocate(Target& t, glm::ivec2 size) const;

    SDL_Window* window_;
    SDL_GLContext context_;  // the game's; draws the frames
    SDL_GLContext own_;      // the presenter's; only copies and swaps
    bool vsync_;
    unsigned depthFormat_ = 0;
    Target targets_[2];
    bool drawing_ = false;
    long begun_ = 0;  // frames given a target so far

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> queue_;
    long submitted_ = 0;
    long shown_ = 0;
    bool stop_ = false;
    SDL_Thread* thread_ = nullptr;  // an SDL thread, so SDL frees its per-thread state at the end
};

}  // namespace engine
