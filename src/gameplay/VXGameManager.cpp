#include "gameplay/VXGameManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

void VXGameManager::awake() {
    // A grid that is not in the scene is a template: the scene gets its own copy.
    if (GameObject* g = grid.get(); g && !g->activeInHierarchy()) {
        GameObject* copy = engine::world().createObject(g->name());
        grid = copy;
    }
}

void VXGameManager::start() { offset = vec3(0.0f); }

void VXGameManager::Setup() {
    GameObject* truck = car.get();
    GameObject* point = startingPoint.get();
    if (!truck || !point) return;
    vec3 euler = point->transform().eulerAngles();
    euler.y += 180.0f;
    const quat facing = math::fromEuler(euler);
    if (auto* rb = truck->getComponent<Rigidbody>()) {
        rb->setPositionAndRotation(point->transform().position(), facing);
        rb->setVelocity(vec3(0.0f));
    } else {
        truck->transform().setPosition(point->transform().position());
        truck->transform().setRotation(facing);
    }
    // The trailer rides along as the truck's child; whatever it carried from the garage goes too.
    if (GameObject* t = trailer.get())
        if (auto* rb = t->getComponent<Rigidbody>()) {
            rb->setVelocity(vec3(0.0f));
            rb->setAngularVelocity(vec3(0.0f));
        }
    if (auto* rb = truck->getComponent<Rigidbody>()) rb->setAngularVelocity(vec3(0.0f));
    invoke(&VXGameManager::Contador, 0.1f);
}

void VXGameManager::Contador() {
    if (GameObject* truck = car.get()) {
        if (auto* rb = truck->getComponent<Rigidbody>()) rb->setKinematic(false);
    }
    if (GameObject* t = trailer.get()) {
        if (auto* rb = t->getComponent<Rigidbody>()) {
            t->transform().setParent(nullptr, true);
            rb->setKinematic(false);
        }
    }
}
