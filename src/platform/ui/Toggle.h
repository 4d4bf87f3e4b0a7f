/*
 * Declares a two-state control that works alone or in a ToggleGroup. The public setters share the
 * private set() and differ only in whether listeners are called, while the group is joined and
 * left through setGroup() and left again in onDestroy().
 */
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

// An on/off control; its graphic (the checkmark) shows while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }
    UIEvent<bool>& onValueChanged() { return onValueChanged_; }

    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* g);

    void onPointerClick(PointerEventData& e) override;
    void onDestroy() override;

private:
    void set(bool on, bool notify);
    void showGraphic();

    UIEvent<bool> onValueChanged_;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    // Starts on, so joining a group with a fresh toggle switches the group's other toggles off.
    bool isOn_ = true;
};

}  // namespace engine
