/*
 * Keeps a list of toggles and switches the others off when one comes on. Toggle drives it: it
 * registers, unregisters and reports its own changes, and the group answers whether another toggle
 * is still on.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

namespace engine {

bool ToggleGroup::anyTogglesOn() const {
    for (const auto& t : toggles_) {
        if (t && t->isOn()) return true;
    }
    return false;
}

bool ToggleGroup::anyOtherOn(const Toggle* than) const {
    for (const auto& t : toggles_) {
        if (t && t.get() != than && t->isOn()) return true;
    }
    return false;
}

void ToggleGroup::registerToggle(Toggle* t) {
    for (const auto& r : toggles_) {
        if (r.get() == t) return;
    }
    toggles_.emplace_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
    // Also drops entries whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::notifyOn(Toggle* on) {
    for (const auto& r : toggles_) {
        Toggle* t = r.get();
        // Uses the notifying setter, so the listeners of the toggle that goes off hear of it even
        // when the new one was set without notify.
        if (t && t != on && t->isOn()) t->setIsOn(false);
    }
}

}  // namespace engine
