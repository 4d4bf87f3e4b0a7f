/*
 * Opens an SDL window with a GL context, turns SDL's event queue into a list and a few flags, and
 * shows finished frames. The constructor works in stages and returns at the first vital one that
 * fails, leaving window_ or context_ null for the other methods to check. Frames take one of two
 * paths: through the presenter when there is one, else by swapping the window's own buffers.
 * beginFrame comes before a frame's drawing and swapBuffers after it.
 */
#include "platform/render/Window.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/FramePresenter.h"

namespace engine {
namespace {

// The size scaled down to fit inside the usable bounds (the desktop less its panels).
glm::ivec2 fitted(glm::ivec2 size, const SDL_Rect& bounds) {
    // The caller keeps both sizes at 1 or more, so neither division is by zero.
    const float sx = bounds.w / static_cast<float>(size.x);
    const float sy = bounds.h / static_cast<float>(size.y);
    // The smaller ratio keeps the aspect, and the 1 stops a small window from growing: 1600x1000
    // in an 800x900 area gives 0.5 and 0.9, so 800x500. The 320x240 minimum below wins over both
    // the fit and the aspect.
    const float s = std::min({1.0f, sx, sy});
    return {std::max(320, static_cast<int>(size.x * s)), std::max(240, static_cast<int>(size.y * s))};
}

// Tells whether a window's top-left corner would lie in some display's usable area with more than
// 64 units left to its right and bottom edges. On a display from 0 to 1920, x = 1855 passes and
// 1856 does not. This refuses a position on a display that is no longer there, or one that would
// leave hardly any of the window to grab.
bool onSomeDisplay(int x, int y) {
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && x >= r.x && y >= r.y && x < r.x + r.w - 64 && y < r.y + r.h - 64) {
            return true;
        }
    }
    return false;
}

}  // namespace

Window::Window(const WindowSettings& s) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("window: SDL video does not start: ") + SDL_GetError());
        return;
    }
    // SDL applies these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    glm::ivec2 size{std::max(1, s.width), std::max(1, s.height)};
    SDL_Rect usable{};
    if (s.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) size = fitted(size, usable);
    const bool placed = s.hasPosition && onSomeDisplay(s.x, s.y);
    window_ = SDL_CreateWindow(s.title.c_str(), placed ? s.x : SDL_WINDOWPOS_CENTERED, placed ? s.y : SDL_WINDOWPOS_CENTERED,
                               size.x, size.y, flags);
    if (!window_) {
        Log::error(std::string("window: cannot create: ") + SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    Log::info(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (s.vsync) {
        // Adaptive sync first, then plain; some drivers offer neither.
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!vsync_) Log::info("window: vsync not offered by the driver");
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Comes after the swap interval is settled, because the presenter is told whether vsync is
    // active.
    if (s.presentFromThread) presenter_ = FramePresenter::create(window_, context_, vsync_);
    if (s.fullscreen) setFullscreen(true);
}

Window::~Window() {
    presenter_.reset();  // its thread is joined before the contexts go
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::position() const {
    int x = 0, y = 0;
    if (window_) SDL_GetWindowPosition(window_, &x, &y);
    return {x, y};
}

glm::ivec2 Window::displaySize() const {
    SDL_DisplayMode mode{};
    // Without a window, or when SDL cannot tell which display it is on, display 0 stands in; if
    // the mode cannot be read either, the window's size does.
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return windowSize();
    return {mode.w, mode.h};
}

void Window::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    waitUntilShown();  // no swap while the window changes its size
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("window: fullscreen switch refused: ") + SDL_GetError());
        return;
    }
    // Recorded only after SDL agreed, so a refused switch can be tried again instead of being
    // taken for done.
    fullscreen_ = on;
}

void Window::pollEvents(std::vector<SDL_Event>& out) {
    out.clear();
    // These three describe a single call, while focused_ and quit_ carry over from one call to the
    // next.
    focusLost_ = focusGained_ = resized_ = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Only a real change raises the flag, so a repeated loss event does nothing.
                    // Focus lost and regained within one call sets both flags.
                    if (focused_) focusLost_ = true;
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!focused_) focusGained_ = true;
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: resized_ = true; break;
                default: break;
            }
        }
        // Events noted above are passed on as well, so the caller sees the whole queue in order.
        out.push_back(e);
    }
}

void Window::flush() {
    if (context_) glFlush();
}

void Window::swapBuffers() {
    if (!window_) return;
    if (presenter_) {
        presenter_->submit();
        return;
    }
    SDL_GL_SwapWindow(window_);
    // Counts direct swaps only; with a presenter, framesShown() asks it for its own count.
    ++framesShown_;
}

long Window::framesShown() const { return presenter_ ? presenter_->framesShown() : framesShown_; }

unsigned Window::beginFrame(glm::ivec2 size) { return presenter_ ? presenter_->beginFrame(size) : 0; }

void Window::waitUntilShown() {
    if (presenter_) presenter_->waitUntilShown();
}

}  // namespace engine
