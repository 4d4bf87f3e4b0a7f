#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

class GameObject;
class Component;

// Interfaces a component implements to receive pointer events. An event goes to the first object,
// from the one under the pointer up through its parents, that has an enabled handler for it.
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};

namespace ui {

// The first object from `from` upward with an enabled, active handler of kind H, or null.
template <class H> GameObject* handlerObject(GameObject* from);

// Calls every enabled handler of kind H on `object`; false when there was none.
template <class H, class Call> bool execute(GameObject* object, Call&& call);

}  // namespace ui
}  // namespace engine

#include "platform/core/Component.h"

namespace engine::ui {

template <class H> GameObject* handlerObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

template <class H, class Call> bool execute(GameObject* object, Call&& call) {
    if (!object || !object->activeInHierarchy()) return false;
    bool any = false;
    // Indexing: a handler may add components to its own object.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) {
            call(*h);
            any = true;
        }
    }
    return any;
}

}  // namespace engine::ui
