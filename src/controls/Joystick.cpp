/*
 * Turns finger drags into a clamped offset from the rest position and feeds that offset, divided
 * by the range, to the virtual axes. onEnable() has to record the rest position before the first
 * drag; release() returns the handle to it and zeroes the axes.
 */
#include "controls/Joystick.h"

#include <algorithm>
#include <cmath>

#include "controls/HUDControllers.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
// On a UI rectangle the layout owns the transform unless told the position is set by hand.
void placeHandle(Component& c, vec3 p) {
    if (auto* r = c.getComponent<RectTransform>()) r->setLocalPosition(p);
    else c.transform().setLocalPosition(p);
}
}  // namespace

void Joystick::onEnable() {
    m_UseX = axesToUse == Both || axesToUse == OnlyHorizontal;
    m_UseY = axesToUse == Both || axesToUse == OnlyVertical;
    m_StartPos = transform().localPosition();
}

void Joystick::updateVirtualAxes(vec3 value) {
    InputSystem* sys = InputSystem::current();
    if (!sys) return;
    // At least 1, so that a MovementRange of 0 does not divide by zero.
    const float range = static_cast<float>(std::max(1, MovementRange));
    if (m_UseX) sys->input().setVirtualAxis(horizontalAxisName, value.x / range);
    if (m_UseY) sys->input().setVirtualAxis(verticalAxisName, value.y / range);
}

void Joystick::dragBy(vec2 delta, float fingerY) {
    const float range = static_cast<float>(MovementRange);
    // Horizontal movement adds up, scaled by the sensitivity: at 35 a 100-pixel drag adds 35,
    // which is 0.35 on the axis with a range of 100.
    if (m_UseX) newPos.x = std::clamp(newPos.x + delta.x * HUDControllers::sensibilityJoystick / 100.0f, -range, range);
    // The vertical offset follows the finger's absolute position in whole units, so the
    // sensitivity does not affect it.
    if (m_UseY) newPos.y = std::clamp(std::trunc(fingerY - m_StartPos.y), -range, range);
    placeHandle(*this, m_StartPos + newPos);
    updateVirtualAxes(newPos);
}

void Joystick::onDrag(PointerEventData& e) { dragBy(e.delta, e.position.y); }

void Joystick::release() {
    placeHandle(*this, m_StartPos);
    newPos = vec3(0.0f);
    updateVirtualAxes(newPos);
}

void Joystick::onPointerUp(PointerEventData&) { release(); }
