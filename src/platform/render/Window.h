#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class FramePresenter;

struct WindowSettings {
    std::string title = "Haulier";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // for screenshot runs
    // Frames are drawn offscreen and shown from a thread of their own (see FramePresenter), when
    // the driver allows; else straight into the window.
    bool presentFromThread = false;
    // Shrinks the size to fit the display's usable area (keeping the aspect) when it is larger.
    bool fitDisplay = false;
    // Where the window opens; centred when unset or off every display.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
};

// An SDL window with an OpenGL 3.3 core context current on the calling thread.
class Window {
public:
    // Opens the window; check isOpen() (failures are logged).
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isOpen() const { return window_ && context_; }
    // Drawable size in pixels (differs from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // The top-left corner on the desktop.
    glm::ivec2 position() const;
    // The size of the display the window is on, whatever the window's own size.
    glm::ivec2 displaySize() const;
    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen_; }
    bool vsyncActive() const { return vsync_; }

    // Drains SDL's queue into `out` (cleared first) for the caller to translate; notes focus,
    // resizes and quit requests on the way.
    void pollEvents(std::vector<SDL_Event>& out);
    bool quitRequested() const { return quit_; }
    bool hasFocus() const { return focused_; }
    // Set by the pollEvents call that saw the change; cleared by the next one.
    bool focusLost() const { return focusLost_; }
    bool focusGained() const { return focusGained_; }
    bool resized() const { return resized_; }

    // Hands the GL work issued so far to the driver without waiting for it: a software
    // rasterizer starts drawing it while the caller goes on.
    void flush();
    // Shows the frame drawn. Direct: the back buffer, waiting until every drawing command issued
    // before it is done. From the presenter: hands the frame over and returns at once.
    void swapBuffers();
    long framesShown() const;

    bool presentsFromThread() const { return presenter_ != nullptr; }
    // The framebuffer the next frame draws into at `size` pixels: 0 (the window's) when direct.
    unsigned beginFrame(glm::ivec2 size);
    // Returns once every frame handed over is on screen.
    void waitUntilShown();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<FramePresenter> presenter_;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    bool focused_ = true;
    bool focusLost_ = false;
    bool focusGained_ = false;
    bool resized_ = false;
    long framesShown_ = 0;
};

}  // namespace engine
