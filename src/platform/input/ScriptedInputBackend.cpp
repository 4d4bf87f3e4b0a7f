/*
 * Steps through a script's events with a cursor that only moves forward, applying key and pointer
 * events to Input and collecting the other kinds for the caller.
 */
#include "platform/input/ScriptedInputBackend.h"

#include "platform/input/Input.h"

namespace engine {

ScriptedInputBackend::ScriptedInputBackend(InputScript script) : script_(std::move(script)) {}

// The returned span views commands_, so it holds only until the next call.
std::span<const ScriptEvent> ScriptedInputBackend::deliver(double now, Input& input) {
    commands_.clear();
    // Stops at the first event not yet due, which relies on the events being in time order. With
    // now at 1.9999999, an event at 2.0 is still delivered.
    while (next_ < script_.events.size() && script_.events[next_].time <= now + kTimeTolerance) {
        const ScriptEvent& event = script_.events[next_++];
        switch (event.kind) {
            case ScriptEventKind::KeyDown: input.pressKey(event.key); break;
            case ScriptEventKind::KeyUp: input.releaseKey(event.key); break;
            case ScriptEventKind::PointerDown: input.pointerDown(0, event.position); break;
            case ScriptEventKind::PointerMove: input.pointerMove(event.position); break;
            case ScriptEventKind::PointerUp: input.pointerUp(0, event.position); break;
            case ScriptEventKind::Press:
            case ScriptEventKind::Screenshot:
            case ScriptEventKind::Jump:
            case ScriptEventKind::Quit: commands_.push_back(event); break;
        }
    }
    return commands_;
}

}  // namespace engine
