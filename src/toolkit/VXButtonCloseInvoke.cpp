/*
 * Presses the Button on the same object when Escape goes down, provided the button is active and
 * interactable, so a disabled close button ignores the key too.
 */
#include "toolkit/VXButtonCloseInvoke.h"

#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"

void VXButtonCloseInvoke::update() {
    engine::InputSystem* inputs = engine::InputSystem::current();
    if (!inputs || !inputs->input().wentDown(engine::Key::Escape)) return;
    auto* button = getComponent<engine::Button>();
    if (button && button->isActiveAndEnabled() && button->isInteractable()) button->onClick().invoke();
}
