#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;

// One pointer as the event system follows it: the mouse, a finger, or a scripted press.
struct PointerEventData {
    static constexpr int kMouse = -1;
    static constexpr int kScripted = -2;

    int pointerId = kMouse;
    vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
    vec2 delta{0.0f};          // since the previous report of this pointer
    vec2 pressPosition{0.0f};
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> hovered;       // what the pointer is over (the raycast hit)
    Ref<GameObject> pressRaycast;  // what was hit when it went down
    Ref<GameObject> pointerPress;  // the object whose down handler took the press
    Ref<GameObject> pointerClick;  // the object that will get the click
    Ref<GameObject> pointerDrag;   // the object that takes drags of this press
};

}  // namespace engine
