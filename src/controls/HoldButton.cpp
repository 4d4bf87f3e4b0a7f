#include "controls/HoldButton.h"

void HoldButton::onPointerDown(engine::PointerEventData&) {
    held_ = true;
    if (onDown) onDown();
}

void HoldButton::onPointerUp(engine::PointerEventData&) {
    if (!held_) return;
    held_ = false;
    if (onUp) onUp();
}

void HoldButton::onDisable() {
    // A control hidden under the finger must not stay pressed.
    if (!held_) return;
    held_ = false;
    if (onUp) onUp();
}
