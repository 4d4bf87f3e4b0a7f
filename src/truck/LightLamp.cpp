/*
 * Finds lamps among an owner's direct children and keeps their on/off state in the scale itself,
 * so isOn reads back what set wrote.
 */
#include "truck/LightLamp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace truck::lamps {

GameObject* find(GameObject& owner, std::string_view tag) {
    Transform& t = owner.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* c = t.child(i);
        if (c && c->gameObject().name() == tag) return &c->gameObject();
    }
    return nullptr;
}

void set(const Ref<GameObject>& lamp, bool on) {
    if (GameObject* o = lamp.get()) o->transform().setLocalScale(vec3(on ? 1.0f : 0.0f));
}

// Only the x scale is tested, and a missing lamp reads as off.
bool isOn(const Ref<GameObject>& lamp) {
    const GameObject* o = lamp.get();
    return o && o->transform().localScale().x > 0.0f;
}

}  // namespace truck::lamps
