/*
 * A collider entering switches the mesh off and one leaving switches it on, whatever object it
 * belongs to.
 */
#include "world/TunelVisualization.h"

#include "platform/render/MeshRenderer.h"

void TunelVisualization::onTriggerEnter(engine::Collider&) {
    if (engine::MeshRenderer* m = montain.get()) m->setEnabled(false);
}

void TunelVisualization::onTriggerExit(engine::Collider&) {
    if (engine::MeshRenderer* m = montain.get()) m->setEnabled(true);
}
