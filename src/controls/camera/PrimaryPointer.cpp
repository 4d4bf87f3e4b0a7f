/*
 * Reduces mouse and touch input to a single pointer for the cameras; the mouse button wins over
 * fingers, and touches that ended or were cancelled are passed over.
 */
#include "controls/camera/PrimaryPointer.h"

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

PrimaryPointer primaryPointer(const engine::Input& input) {
    if (input.isHeld(engine::Key::Mouse0)) return {true, input.pointerPosition()};
    for (const engine::Touch& t : input.touches()) {
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Cancelled) return {true, t.position};
    }
    return {false, input.pointerPosition()};
}

const engine::Input& cameraInput() {
    if (engine::InputSystem* system = engine::InputSystem::current()) return system->input();
    // Static, because the caller gets a reference that must outlive this call.
    static const engine::Input idle;
    return idle;
}
