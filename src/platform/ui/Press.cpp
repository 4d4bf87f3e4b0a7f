/*
 * Turns an object path into one synthetic tap. The target is looked up and the handler objects are
 * found on it or its ancestors, then down, up and click are sent in that order with one shared
 * PointerEventData. Refusals are decided before the first event, so a false result means no
 * handler has run.
 */
#include "platform/ui/Press.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {
namespace {

bool fail(std::string_view path, std::string_view why) {
    Log::error("press " + std::string(path) + ": " + std::string(why));
    return false;
}

// False when the handler object's own selectable refuses input.
bool interactableAt(GameObject* o) {
    // Null counts as allowed: when only an up handler was found, click and down are both null and
    // the press still goes ahead.
    if (!o) return true;
    for (const auto& c : o->components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled() && !s->isInteractable()) return false;
    }
    return true;
}

}  // namespace

bool press(std::string_view path) {
    GameObject* target = Engine::current().world().find(path);
    if (!target) return fail(path, "no active object at this path");
    if (!CanvasGroup::allowsRaycasts(*target)) return fail(path, "a canvas group blocks pointer input here");

    GameObject* down = ui::handlerObject<PointerDownHandler>(target);
    GameObject* up = ui::handlerObject<PointerUpHandler>(target);
    GameObject* click = ui::handlerObject<PointerClickHandler>(target);
    if (!down && !up && !click) return fail(path, "no control that takes pointer input");
    if (!interactableAt(click ? click : down)) return fail(path, "the control is not interactable");

    PointerEventData e;
    e.pointerId = PointerEventData::kScripted;
    if (auto* rt = target->getComponent<RectTransform>()) e.position = rt->screenRect().centre();
    e.pressPosition = e.position;
    e.pressed = e.eligibleForClick = true;
    e.hovered = e.pressRaycast = target;
    e.pointerPress = down ? down : click;
    e.pointerClick = click;
    ui::execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
    e.pressed = false;
    // The up follows the object that took the down, even when another object nearer the target
    // handles up; the separate lookup matters only when nothing takes the down.
    ui::execute<PointerUpHandler>(down ? down : up, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    ui::execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    return true;
}

}  // namespace engine
