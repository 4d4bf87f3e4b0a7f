/*
 * Hides the panel's meshes at the first vehicle and schedules the object's removal; hidden_ keeps
 * later vehicles from scheduling it again.
 */
#include "traffic/StopSignTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/render/MeshRenderer.h"

void StopSignTrigger::onTriggerEnter(engine::Collider& other) {
    if (hidden_ || !other.compareTag("Vehicle")) return;
    hidden_ = true;
    for (auto& ref : listOfMeshRenderer)
        if (engine::MeshRenderer* r = ref.get()) r->setEnabled(false);
    invoke(&StopSignTrigger::HideYellowInfoPanel, kRemoveAfter);
}

void StopSignTrigger::HideYellowInfoPanel() { gameObject().destroy(); }
