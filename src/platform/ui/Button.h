#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

// Calls its click handlers when pressed and released over it while interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<>& onClick() { return onClick_; }
    void onPointerClick(PointerEventData& e) override;

private:
    UIEvent<> onClick_;
};

}  // namespace engine
