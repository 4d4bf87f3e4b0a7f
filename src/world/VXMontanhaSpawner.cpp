/*
 * Shows and hides pooled mountains as trigger volumes meet and part. On entering, a disabled
 * mountain with the placeholder's name is taken from the pool, or a new one is built from its
 * template, and it is put where the placeholder stands. The placeholder's referencia then carries
 * the mountain over to the exit call, which disables it and so frees it for the next meeting.
 */
#include "world/VXMontanhaSpawner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/ColliderComponent.h"
#include "world/VXMontanhaDummie.h"

using namespace engine;

void VXMontanhaSpawner::onTriggerEnter(Collider& other) {
    if (!terreno) terreno = engine::world().find("TerrainOBJ");
    GameObject& placeholder = other.gameObject();
    VXMontanhaDummie* dummie = placeholder.getComponent<VXMontanhaDummie>();
    if (!dummie) return;
    const std::string& name = placeholder.name();

    VXMontanha* mountain = nullptr;
    for (const Ref<VXMontanha>& ref : pool) {
        VXMontanha* m = ref.get();
        if (m && !m->enabled() && m->gameObject().name() == name) {
            mountain = m;
            break;
        }
    }
    if (!mountain) {
        const bool known = std::find(poolPrefabs.begin(), poolPrefabs.end(), name) != poolPrefabs.end();
        if (!known) {
            // A name found missing is remembered, so the error is logged once and the template
            // store is not asked again.
            if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return;
            if (!Templates::has("Montanhas/" + name)) {
                missing_.push_back(name);
                Log::error("VXMontanhaSpawner: mountain template Montanhas/" + name + " not found; placeholders named " +
                           name + " stay empty");
                return;
            }
            poolPrefabs.push_back(name);
        }
        GameObject* built = Templates::instantiate(engine::world(), "Montanhas/" + name);
        if (!built) return;
        // The pool search above compares object names, so without this the mountain could not be
        // found again for reuse.
        built->setName(name);
        mountain = built->getComponent<VXMontanha>();
        if (!mountain) {
            Log::error("VXMontanhaSpawner: mountain template Montanhas/" + name + " has no VXMontanha; added one");
            mountain = built->addComponent<VXMontanha>();
        }
        pool.emplace_back(mountain);
    }

    Transform& t = mountain->transform();
    // A reused mountain may still hang under the terrain. It is detached first so that the scale
    // set below is not multiplied by a parent's.
    t.setParent(nullptr, true);
    t.setPositionAndRotation(placeholder.transform().position(), placeholder.transform().rotation());
    t.setLocalScale(placeholder.transform().localScale());
    mountain->show(true);
    // onTriggerExit finds the mountain to hide through this link.
    dummie->referencia = &mountain->gameObject();
    // Under the terrain, the mountain follows it through world shifts.
    if (GameObject* terrain = terreno.get()) t.setParent(&terrain->transform(), true);
}

void VXMontanhaSpawner::onTriggerExit(Collider& other) {
    VXMontanhaDummie* dummie = other.gameObject().getComponent<VXMontanhaDummie>();
    if (!dummie) return;
    GameObject* shown = dummie->referencia.get();
    if (!shown) return;
    if (VXMontanha* m = shown->getComponent<VXMontanha>()) m->show(false);
}

void VXMontanhaSpawner::destroyMe() { invoke([this] { killMe(); }, 1.0f); }

void VXMontanhaSpawner::killMe() { gameObject().destroy(); }
