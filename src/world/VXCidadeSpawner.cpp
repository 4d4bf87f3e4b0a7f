/*
 * Builds and removes city models as placeholders enter and leave the spawner's trigger. The
 * placeholder's VXCity holds the handle to its model, so the exit handler finds what the enter
 * handler built, and the spawner itself keeps no list.
 */
#include "world/VXCidadeSpawner.h"

#include "shared/WorldFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/ColliderComponent.h"
#include "world/VXCity.h"

using namespace engine;

void VXCidadeSpawner::onTriggerEnter(Collider& other) {
    if (!terreno) terreno = engine::world().find("TerrainOBJ");
    GameObject& placeholder = other.gameObject();
    VXCity* city = placeholder.getComponent<VXCity>();
    if (!city) return;
    // A second meeting before a parting must not leave the first model behind.
    if (GameObject* old = city->cidade.get()) old->destroy();
    // Cleared before the template lookup, so the early returns below leave no handle to the
    // destroyed model.
    city->cidade.reset();

    const std::string path = "Cidades/" + city->prefabName;
    if (!Templates::has(path)) {
        // The flag sits on the placeholder, so driving past it again does not repeat the error.
        if (!city->reportedMissing) {
            city->reportedMissing = true;
            Log::error("VXCidadeSpawner: city template " + path + " of placeholder " + placeholder.path() +
                       " not found; no city built");
        }
        return;
    }
    GameObject* model = Templates::instantiate(engine::world(), path);
    if (!model) return;
    const vec3& offset = shared::WorldFrame::offset;
    // With a stored x of 5000 and an offset of 3000 the city stands at 2000. Height is never
    // shifted.
    model->transform().setPosition({city->cityPosition.x - offset.x, city->cityPosition.y, city->cityPosition.z - offset.z});
    // Hung under the placeholder's parent, the city follows whatever carries the placeholder.
    if (GameObject* parent = placeholder.parent()) model->transform().setParent(&parent->transform(), true);
    city->cidade = model;
}

void VXCidadeSpawner::onTriggerExit(Collider& other) {
    VXCity* city = other.gameObject().getComponent<VXCity>();
    if (!city) return;
    // The model may already be gone, in which case only the handle is cleared.
    if (GameObject* model = city->cidade.get()) model->destroy();
    city->cidade.reset();
}

void VXCidadeSpawner::destroyMe() { invoke([this] { killMe(); }, 1.0f); }

// Takes the whole object with it, trigger volume included, not just this component.
void VXCidadeSpawner::killMe() { gameObject().destroy(); }
