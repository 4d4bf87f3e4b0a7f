/*
 * Turns input reports into pointer handler calls in two steps. Touches and mouse changes are first
 * queued in one common form; process then drains the queue, finds the object under each pointer,
 * updates hover and runs the down, move or up step. The state kept per pointer ties a press to the
 * drag, release and click that follow it.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UISystem.h"

namespace engine {
namespace {

EventSystem* gCurrent = nullptr;

// Counts the object itself as part of its chain; a null start gives false.
bool inChain(GameObject* from, const GameObject* target) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (o == target) return true;
    }
    return false;
}

}  // namespace

EventSystem* EventSystem::current() { return gCurrent; }

void EventSystem::onEnable() { gCurrent = this; }

void EventSystem::onDisable() {
    // A system disabled after another took over must not clear the newer one.
    if (gCurrent == this) gCurrent = nullptr;
}

void EventSystem::feed(const Input& input) {
    using Phase = UIPointerInput::Phase;
    for (const PointerEvent& e : input.pointerEvents()) {
        Phase phase = Phase::Move;
        switch (e.phase) {
            case TouchPhase::Began: phase = Phase::Down; break;
            case TouchPhase::Ended: phase = Phase::Up; break;
            case TouchPhase::Cancelled: phase = Phase::Cancel; break;
            default: phase = Phase::Move; break;
        }
        queue({e.id, e.position, phase});
    }
    if (input.mouseActsAsTouch()) return;  // the mouse already came in as touch 0
    const vec2 mouse = input.pointerPosition();
    // The move is queued before a button change, so a running drag sees the final position before
    // its release.
    if (mouse != lastMouse_) queue({PointerEventData::kMouse, mouse, Phase::Move});
    lastMouse_ = mouse;
    if (input.wentDown(Key::Mouse0)) queue({PointerEventData::kMouse, mouse, Phase::Down});
    if (input.wentUp(Key::Mouse0)) queue({PointerEventData::kMouse, mouse, Phase::Up});
}

PointerEventData& EventSystem::pointerFor(int id, vec2 position) {
    for (PointerEventData& p : pointers_) {
        if (p.pointerId == id) return p;
    }
    // A new pointer starts at the reported position, which makes its first delta zero.
    PointerEventData& p = pointers_.emplace_back();
    p.pointerId = id;
    p.position = position;
    return p;
}

void EventSystem::process(const UISystem& ui) {
    using Phase = UIPointerInput::Phase;
    // Handlers may queue more (a scripted press from a click handler); those wait a frame.
    processing_.swap(queue_);
    for (const UIPointerInput& in : processing_) {
        PointerEventData* p = &pointerFor(in.pointerId, in.position);
        p->delta = in.position - p->position;
        p->position = in.position;
        GameObject* hit = ui.raycast(in.position);
        updateHover(*p, hit);
        switch (in.phase) {
            case Phase::Down:
                // A second down without an up first ends the old press, with its up and end-drag
                // calls but no click.
                if (p->pressed) released(*p, hit, false);
                pressed(*p, hit);
                break;
            case Phase::Move:
                if (p->pressed) moved(*p);
                break;
            case Phase::Up:
            case Phase::Cancel:
                // A cancel ends the press just as an up does, except that it can never click.
                if (p->pressed) released(*p, hit, in.phase == Phase::Up);
                break;
        }
        // A lifted finger is gone; the mouse stays where it is.
        p = &pointerFor(in.pointerId, in.position);
        if (in.pointerId != PointerEventData::kMouse && (in.phase == Phase::Up || in.phase == Phase::Cancel)) {
            // Moving the pointer off everything gives the hovered objects their exit calls before
            // its state is dropped.
            updateHover(*p, nullptr);
            const int id = in.pointerId;
            std::erase_if(pointers_, [id](const PointerEventData& d) { return d.pointerId == id; });
        }
    }
    // The next swap turns this vector back into queue_, so anything left here would be handled
    // twice.
    processing_.clear();
}

void EventSystem::updateHover(PointerEventData& p, GameObject* hit) {
    GameObject* old = p.hovered.get();
    if (old == hit) return;
    p.hovered = hit;
    // The exit calls climb from the old object and stop at the first ancestor shared with the new
    // one; the enter calls below do the same from the new side. Going from one button to its
    // sibling therefore leaves their panel untouched, and going to nothing exits the whole chain.
    for (GameObject* o = old; o && !inChain(hit, o); o = o->parent()) {
        ui::execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(p); });
    }
    for (GameObject* o = hit; o && !inChain(old, o); o = o->parent()) {
        ui::execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.onPointerEnter(p); });
    }
}

void EventSystem::pressed(PointerEventData& p, GameObject* hit) {
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = p.position;
    p.delta = vec2(0.0f);
    p.pressRaycast = hit;
    // The press, click and drag targets are looked up separately and kept for the whole gesture,
    // so a button can take the press while the list around it takes the drag.
    GameObject* down = ui::handlerObject<PointerDownHandler>(hit);
    GameObject* click = ui::handlerObject<PointerClickHandler>(hit);
    // Without a down handler the click object stands in as the pressed one, and so receives the up
    // call.
    p.pointerPress = down ? down : click;
    p.pointerClick = click;
    p.pointerDrag = ui::handlerObject<DragHandler>(hit);
    ui::execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(p); });
}

void EventSystem::moved(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!drag) return;
    // The distance is taken from the press point, not from the last move, so slow movement adds
    // up: at a threshold of 10, steps of 4 pixels one way start the drag on the third.
    if (!p.dragging && glm::length(p.position - p.pressPosition) >= dragThreshold) {
        ui::execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(p); });
        p.dragging = true;
        // A drag is not a tap: whatever was pressed (a button in a scrolled list) is let go.
        p.eligibleForClick = false;
        // An object that handles both press and drag keeps its press, and gets its up call at the
        // release.
        if (GameObject* press = p.pointerPress.get(); press && press != drag) {
            ui::execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(p); });
            p.pointerPress.reset();
        }
    }
    if (p.dragging) ui::execute<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(p); });
}

void EventSystem::released(PointerEventData& p, GameObject* hit, bool allowClick) {
    ui::execute<PointerUpHandler>(p.pointerPress.get(), [&](PointerUpHandler& h) { h.onPointerUp(p); });
    GameObject* click = p.pointerClick.get();
    // A click needs the release to resolve to the same click object as the press, with no drag
    // begun in between.
    if (allowClick && p.eligibleForClick && click && ui::handlerObject<PointerClickHandler>(hit) == click) {
        ui::execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.onPointerClick(p); });
    }
    if (p.dragging) {
        ui::execute<EndDragHandler>(p.pointerDrag.get(), [&](EndDragHandler& h) { h.onEndDrag(p); });
    }
    // The press state is cleared only after the handlers have run, since they receive this pointer
    // and may read it.
    p.pressed = p.dragging = p.eligibleForClick = false;
    p.pressRaycast.reset();
    p.pointerPress.reset();
    p.pointerClick.reset();
    p.pointerDrag.reset();
}

bool EventSystem::isPointerOverUI(int pointerId) const {
    for (const PointerEventData& p : pointers_) {
        if ((pointerId == kAnyPointer || p.pointerId == pointerId) && p.hovered) return true;
    }
    return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const PointerEventData& p : pointers_) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

}  // namespace engine
