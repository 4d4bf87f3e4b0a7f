/*
 * Gathers one frame's input in frameStart(): queued window events go in first, then the script
 * events that are due, both between Input's beginFrame() and endFrame(). Quits, screenshots and
 * jumps are dealt with while the script is read, whereas presses wait until the frame's input is
 * closed. The newest InputSystem is the one input() reaches; each remembers its predecessor, so
 * they must be destroyed in reverse order of creation.
 */
#include "platform/input/InputSystem.h"

#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
InputSystem* gCurrent = nullptr;
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    previous_ = gCurrent;
    gCurrent = this;
    engine_.addSystem(this, -100);
}

InputSystem::~InputSystem() {
    engine_.removeSystem(this);
    gCurrent = previous_;
}

InputSystem* InputSystem::current() { return gCurrent; }

Input& input() {
    assert(gCurrent && "no input system");
    return gCurrent->input();
}

void InputSystem::setScript(InputScript script) { script_.emplace(std::move(script)); }

void InputSystem::frameStart() {
    input_.beginFrame(engine_.time().unscaledDeltaTime);
    for (const SDL_Event& e : pending_) sdl_.handle(e, input_);
    pending_.clear();
    presses_.clear();
    if (script_) {
        // The frame began at the previous frame's end: events due by then belong to this frame.
        const double now = engine_.time().realtimeSinceStartup - engine_.time().unscaledDeltaTime;
        // With a step of 0.5 s and realtimeSinceStartup at 2.5, now is 2.0: an event at 2.0 is
        // delivered here, one at 2.25 waits.
        for (const ScriptEvent& e : script_->deliver(now, input_)) {
            if (e.kind == ScriptEventKind::Quit) {
                engine_.quit();
            } else if (e.kind == ScriptEventKind::Press) {
                presses_.push_back(e);
            } else if (e.kind == ScriptEventKind::Screenshot) {
                screenshots_.push_back(e.path);
            } else if (e.kind == ScriptEventKind::Jump) {
                // A missing handler and one that returns false give the same message.
                if (!jump_ || !jump_(static_cast<float>(e.metres)))
                    Log::error(script_->script().fileName + ":" + std::to_string(e.line) + ": cannot jump: no route is being driven");
            }
        }
    }
    input_.endFrame();
    // Presses act once this frame's input is complete, as a click would.
    for (const ScriptEvent& e : presses_) {
        if (!press_) {
            Log::error(script_->script().fileName + ":" + std::to_string(e.line) + ": nothing can be pressed yet");
        } else if (!press_(e.path)) {
            Log::error(script_->script().fileName + ":" + std::to_string(e.line) + ": cannot press " + e.path);
        }
    }
}

}  // namespace engine
