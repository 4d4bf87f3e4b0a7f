/*
 * Casts one ray per frame and switches the rain object only when its state has to change.
 */
#include "weather/TunelRain.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"

using namespace engine;

void TunelRain::update() {
    GameObject* r = rain.get();
    PhysicsSystem* physics = PhysicsSystem::current();
    if (!r || !physics) return;
    // Starting 100 units up puts the origin above a tunnel roof; a ray from the rain itself would
    // begin beneath it.
    const vec3 from = r->transform().position() + vec3(0.0f, 100.0f, 0.0f);
    // Every layer but "Ignore Raycast" (2), as a ray of the engine's default layers.
    const auto hit = physics->raycast(from, {0.0f, -1.0f, 0.0f}, 100000.0f, ~(1u << 2));
    if (!hit) return;
    if (hit->gameObject && hit->gameObject->tag() == "Tunel") {
        if (r->activeSelf()) r->setActive(false);
    } else if (!r->activeSelf()) {
        r->setActive(true);
    }
}
