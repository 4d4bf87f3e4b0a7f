#pragma once

#include <memory>
#include <vector>

#include "launcher/LaunchOptions.h"
#include "launcher/UIRenderBridge.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FolderLock.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"

namespace launcher {

// One run of the game: the engine with its backends, the content, and the frame loop with its
// limits. The executable and the end-to-end tests both drive it.
class Game {
public:
    explicit Game(LaunchOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Sets everything up and loads the first scene; false (with a logged error) when it cannot.
    bool start();
    void stepFrame();
    bool finished() const;
    // Runs until a limit or a quit, then prints the summary line; the process exit code.
    int run();

    engine::Engine& engine() { return *engine_; }
    long frames() const { return frames_; }
    // Null when headless.
    const engine::Window* window() const { return window_.get(); }
    const LaunchOptions& options() const { return options_; }

private:
    bool openWindow();
    void startUI();
    void pumpWindow();
    // Shows the frame drawn last, if it is not shown yet.
    void present();
    bool writeScreenshot(const std::filesystem::path& path);
    bool writeUIDump(const std::filesystem::path& path);
    // Keeps the window's size, position and fullscreen state for the next played run.
    void rememberWindow();

    static constexpr const char* kWindowWidthKey = "WindowWidth";
    static constexpr const char* kWindowHeightKey = "WindowHeight";
    static constexpr const char* kWindowXKey = "WindowX";
    static constexpr const char* kWindowYKey = "WindowY";
    static constexpr const char* kWindowFullscreenKey = "WindowFullscreen";

    LaunchOptions options_;
    engine::FolderLock prefsLock_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::AudioEngineSystem> audio_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::UISystem> ui_;
    std::unique_ptr<UIRenderBridge> uiBridge_;
    engine::FramePacer pacer_;
    std::vector<SDL_Event> events_;
    double lastFrameClock_ = 0.0;
    bool audioPausedByFocus_ = false;
    bool savedAtEnd_ = false;
    bool rememberWindow_ = false;
    // A drawn frame waits for the next one's game work before it is shown, so that the driver
    // finishes it meanwhile (see stepFrame).
    bool presentPending_ = false;
    long frames_ = 0;
};

// Entry point of both executables.
int runGame(int argc, char** argv);

}  // namespace launcher
