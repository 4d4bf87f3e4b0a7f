/*
 * Passes a pointer click on to the handlers only while enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick_.invoke();
}

}  // namespace engine
