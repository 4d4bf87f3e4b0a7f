/*
 * Switches between on and off by click or by code, and keeps the checkmark and the group in step.
 * Changes of state go through set(), which asks the group for permission, stores the state, lets
 * the group switch the others off, and then updates the graphic and calls listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace engine {

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g;
    showGraphic();
}

void Toggle::setGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
    group_ = g;
    if (g) {
        g->registerToggle(this);
        if (isOn_) g->notifyOn(this);
    }
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::set(bool on, bool notify) {
    // The only toggle on in a group that needs one stays on.
    if (ToggleGroup* g = group_.get(); g && !on && isOn_ && !g->allowSwitchOff() && !g->anyOtherOn(this)) return;
    if (on == isOn_) return;
    // Stored before notifyOn(): the toggle being switched off asks the group whether another one
    // is on, and must find this one or it would refuse.
    isOn_ = on;
    if (on) {
        if (ToggleGroup* g = group_.get()) g->notifyOn(this);
    }
    showGraphic();
    if (notify) onValueChanged_.invoke(isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic_.get()) g->crossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

}  // namespace engine
