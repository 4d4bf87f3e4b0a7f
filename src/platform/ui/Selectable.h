#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

// Tints a control's target graphic by state.
struct ColourBlock {
    vec4 normal{1.0f};
    vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
};

// Base of the controls a player presses: interactable flag (and canvas groups), hover and press
// state, colour tint of the target graphic (the Graphic on the same object unless set).
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler,
                   public PointerEnterHandler, public PointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable itself and not switched off by a canvas group.
    bool isInteractable() const;
    State state() const;

    Graphic* targetGraphic() const { return target_.get(); }
    void setTargetGraphic(Graphic* g) { target_ = g; }
    ColourBlock& colours() { return colours_; }

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;

    void awake() override;
    void onDisable() override;
    // Follows canvas-group changes.
    void lateUpdate() override { applyTint(false); }

protected:
    void applyTint(bool instant);

private:
    Ref<Graphic> target_;
    ColourBlock colours_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    int shownState_ = -1;
    // What the canvas groups above said, and when they were asked.
    mutable std::uint64_t groupsCheckedAt_ = 0;
    mutable std::uint64_t groupsVersion_ = 0;
    mutable bool groupsAllow_ = true;
};

}  // namespace engine
