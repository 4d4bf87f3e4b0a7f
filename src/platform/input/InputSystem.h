#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"

namespace engine {

class Engine;

// Feeds the frame's input before any component runs: window events, then the script's events due
// by this frame. Script presses go to the press handler (the UI); a script quit ends the run.
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* current();
    Input& input() { return input_; }

    void openDevices() { sdl_.openDevices(input_); }
    void setScript(InputScript script);
    bool scriptFinished() const { return !script_ || script_->finished(); }
    using PressHandler = std::function<bool(const std::string& path)>;
    void setPressHandler(PressHandler handler) { press_ = std::move(handler); }
    // What a script's jump line does; the game knows its route, the input system does not.
    using JumpHandler = std::function<bool(float metres)>;
    void setJumpHandler(JumpHandler handler) { jump_ = std::move(handler); }
    // Screenshot lines of the script that came due, oldest first; the caller takes them.
    std::vector<std::string> takeScreenshotRequests() { return std::exchange(screenshots_, {}); }
    // Window events of this frame, handed over by the window loop before the frame runs.
    void queueEvent(const SDL_Event& event) { pending_.push_back(event); }

    void frameStart() override;

private:
    Engine& engine_;
    Input input_;
    SdlInputBackend sdl_;
    std::optional<ScriptedInputBackend> script_;
    std::vector<SDL_Event> pending_;
    std::vector<ScriptEvent> presses_;
    PressHandler press_;
    JumpHandler jump_;
    std::vector<std::string> screenshots_;
    InputSystem* previous_ = nullptr;
};

// The current frame's input.
Input& input();

}  // namespace engine
