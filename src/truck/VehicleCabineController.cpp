/*
 * Swaps two cab models by scaling one to full size and the other to zero, so both objects stay
 * active, and sets the shadow's transparency to match.
 */
#include "truck/VehicleCabineController.h"

#include "platform/render/MeshRenderer.h"

using namespace engine;

void VehicleCabineController::setShadow(float transparency) {
    GameObject* o = objOpacity.get();
    if (!o) return;
    if (auto* r = o->getComponentInChildren<MeshRenderer>(true))
        if (Material* m = r->material()) m->setFloat("_ShadowTransparency", transparency);
}

void VehicleCabineController::start() { setShadow(0.5f); }

void VehicleCabineController::CabineController(bool driverView) {
    GameObject* high = cabineHigh.get();
    GameObject* low = cabineLow.get();
    // With either model missing nothing changes, the shadow included.
    if (!high || !low) return;
    high->transform().setLocalScale(driverView ? vec3(1.0f) : vec3(0.0f));
    low->transform().setLocalScale(driverView ? vec3(0.0f) : vec3(1.0f));
    setShadow(driverView ? 0.0f : 0.5f);
}
