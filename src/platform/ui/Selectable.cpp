/*
 * Pointer events and setInteractable change flags, state() ranks them into one state, and
 * applyTint starts a fade when that state differs from shownState_. lateUpdate repeats the check,
 * which picks up canvas group changes that send no event here.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    applyTint(false);
}

bool Selectable::isInteractable() const {
    if (!interactable_) return false;
    // Asked every frame by each control; the groups above it are walked again only after a change.
    const std::uint64_t structure = gameObject().world().structureVersion();
    const std::uint64_t groups = CanvasGroup::interactionVersion();
    // The cached answer holds only while both counters stand still, since either a hierarchy
    // change or a group change can alter it.
    if (groupsCheckedAt_ != structure || groupsVersion_ != groups) {
        groupsAllow_ = CanvasGroup::allowsInteraction(gameObject());
        groupsCheckedAt_ = structure;
        groupsVersion_ = groups;
    }
    return groupsAllow_;
}

Selectable::State Selectable::state() const {
    // The order sets the priority: disabled hides a press, and a press hides hovering.
    if (!isInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::awake() {
    if (!target_) target_ = getComponent<Graphic>();
    applyTint(true);
}

void Selectable::onDisable() {
    pressed_ = hovered_ = false;
    // No state equals -1, so the next applyTint sends its colour again even if the state is the
    // same as before.
    shownState_ = -1;
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
    applyTint(false);
}

void Selectable::onPointerUp(PointerEventData&) {
    // Cleared without asking isInteractable, so a control disabled in mid-press does not stay
    // pressed.
    pressed_ = false;
    applyTint(false);
}

void Selectable::onPointerEnter(PointerEventData&) {
    hovered_ = true;
    applyTint(false);
}

void Selectable::onPointerExit(PointerEventData&) {
    hovered_ = false;
    applyTint(false);
}

void Selectable::applyTint(bool instant) {
    const State s = state();
    if (static_cast<int>(s) == shownState_) return;
    shownState_ = static_cast<int>(s);
    Graphic* g = target_.get();
    if (!g) return;
    // Indexed by State, so the order must match the enum.
    const vec4 colours[] = {colours_.normal, colours_.highlighted, colours_.pressed, colours_.disabled};
    g->crossFadeColor(colours[shownState_], instant ? 0.0f : colours_.fadeDuration, true, true);
}

}  // namespace engine
