/*
 * Runs a timer while blinking is on and shows the text during its first half; switching off also
 * rewinds the timer and hides the text.
 */
#include "truck/HUDHandbrakeBlink.h"

#include "platform/core/Time.h"

void HUDHandbrakeBlink::enableText() { blink = true; }

void HUDHandbrakeBlink::disableText() {
    blink = false;
    time = 0.0f;
    if (engine::GameObject* t = texto.get()) t->setActive(false);
}

void HUDHandbrakeBlink::update() {
    if (!blink) return;
    time += engine::Component::time().deltaTime;
    if (time > 0.5f) time = 0.0f;
    if (engine::GameObject* t = texto.get()) t->setActive(time < 0.25f);
}
