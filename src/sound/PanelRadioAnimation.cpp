/*
 * Moves a panel between two points ToMove apart: Clicked sets Action, update does the sliding, and
 * arrival flips State so that the next click goes back.
 */
#include "sound/PanelRadioAnimation.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void PanelRadioAnimation::start() {
    if (RectTransform* p = Panel.get()) startPos = p->anchoredPosition();
    EndPos = startPos + vec2(ToMove, 0.0f);
    State = true;
    Action = false;
}

void PanelRadioAnimation::update() {
    if (!Action) return;
    RectTransform* p = Panel.get();
    x += time().deltaTime * speed;
    const vec2 from = State ? startPos : EndPos;
    const vec2 to = State ? EndPos : startPos;
    // Capped at 1 so a long frame cannot overshoot the target.
    const float f = std::min(x, 1.0f);
    if (p) p->setAnchoredPosition(from + (to - from) * f);
    if (f >= 1.0f) {
        State = !State;
        Action = false;
        x = 0.0f;
    }
}
