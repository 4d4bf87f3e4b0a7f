/*
 * Turns the change in the gap between two fingers into a zoom value, which keeps its last state
 * for any other number of fingers.
 */
#include "controls/camera/PinchZoom2.h"

#include <algorithm>

#include "controls/camera/PrimaryPointer.h"
#include "platform/input/Input.h"

void PinchZoom2::update() {
    const auto& touches = cameraInput().touches();
    if (touches.size() != 2) {
        changed = false;
        return;
    }
    const engine::Touch& a = touches[0];
    const engine::Touch& b = touches[1];
    // A gap of 200 last frame and 240 now changes scale by (200 - 240) * 0.05 = -2.
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float now = glm::length(a.position - b.position);
    // Not std::clamp: limits that cross (unset ones) must not be undefined behaviour.
    scale = std::min(std::max(scale + (before - now) * perspectiveZoomSpeed, minDistance), maxDistance);
    changed = true;
}
