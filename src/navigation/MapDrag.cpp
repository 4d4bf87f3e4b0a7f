/*
 * Turns one frame's pointer input into the map window's shift since the previous call. The state
 * struct is passed by value but holds references, so the drag carries on in the caller's fields.
 */
#include "navigation/MapDrag.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

vec2 followMapDrag(const Input& in, bool pressAllowed, RectTransform* frame, float mapScale, MapDragState s) {
    const Touch* touch = in.touchCount() == 1 ? &in.touches().front() : nullptr;
    const bool down = in.wentDown(Key::Mouse0) || (touch && touch->phase == TouchPhase::Began);
    const bool up = in.wentUp(Key::Mouse0) || (touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled));
    if (down && pressAllowed) {
        // Both start equal, so the press itself moves nothing.
        s.clickPositionBegan = s.clickPositionOffset = touch ? touch->position : in.pointerPosition();
        s.dragStarted = true;
    } else if (up && pressAllowed) {
        s.dragStarted = false;
    }
    if (!s.dragStarted) return vec2(0.0f);
    s.clickPositionDrag = touch ? touch->position : in.pointerPosition();
    vec2 a = s.clickPositionOffset;
    vec2 b = s.clickPositionDrag;
    if (frame) {
        frame->screenToLocal(s.clickPositionOffset, a);
        frame->screenToLocal(s.clickPositionDrag, b);
    }
    s.clickPositionOffset = s.clickPositionDrag;
    const float screenWidth = static_cast<float>(in.screenSize().x);
    // Old minus new: dragging from 300 to 400 at scale 0.5 and width 1000 gives -0.05, so the map
    // follows the pointer.
    return screenWidth > 0.0f ? (a - b) * mapScale / screenWidth : vec2(0.0f);
}
