/*
 * Parents the main camera to a pivot on the truck on show and lets it go again. The static
 * Attach() and Deattach() forward to the component that woke last and do nothing without one.
 * Detaching leaves the field of view and the disabled vehicle camera as attach() set them.
 */
#include "controls/camera/CameraMenuController.h"

#include "controls/camera/FindChild.h"
#include "controls/camera/VehicleCameraController.h"
#include "platform/core/Log.h"
#include "platform/render/SceneCamera.h"

using namespace engine;

Ref<CameraMenuController> CameraMenuController::instance;
std::function<GameObject*()> CameraMenuController::currentTruck;

namespace {

constexpr float kGarageFieldOfView = 40.0f;

// Asks the currentTruck hook first. If that is unset or gives null, the parent of the vehicle
// camera's target is taken, so the target has to be a direct child of the truck.
GameObject* truckOnShow(const VehicleCameraController* vehicleCamera) {
    if (CameraMenuController::currentTruck) {
        if (GameObject* truck = CameraMenuController::currentTruck()) return truck;
    }
    if (!vehicleCamera) return nullptr;
    if (GameObject* t = vehicleCamera->target.get()) {
        if (Transform* root = t->transform().parent()) return &root->gameObject();
    }
    return nullptr;
}

}  // namespace

void CameraMenuController::awake() { instance = this; }

void CameraMenuController::Attach() {
    if (CameraMenuController* c = instance.get()) c->attach();
}

void CameraMenuController::Deattach() {
    if (CameraMenuController* c = instance.get()) c->deattach();
}

void CameraMenuController::attach() {
    SceneCamera* cam = SceneCamera::main();
    if (!cam) {
        Log::warning("CameraMenuController: no main camera to attach");
        return;
    }
    // Remembered before the pivot is looked up, so deattach() has a camera to release even if no
    // pivot is found.
    cameraMenu = &cam->gameObject();
    cam->fieldOfView = kGarageFieldOfView;
    VehicleCameraController* vehicleCamera = cam->getComponent<VehicleCameraController>();
    if (vehicleCamera) vehicleCamera->setEnabled(false);

    GameObject* truck = truckOnShow(vehicleCamera);
    Transform* pivot = truck ? findDescendant(truck->transform(), "CameraMenuPivot") : nullptr;
    if (!pivot || pivot->childCount() == 0) {
        Log::warning("CameraMenuController: the truck on show has no \"CameraMenuPivot\" with a child");
        return;
    }
    Transform& self = cam->transform();
    self.setParent(pivot->child(0), false);
    // Zero offset and identity rotation (w comes first) put the camera exactly in the pose of the
    // pivot's first child.
    self.setLocalPosition(vec3(0.0f));
    self.setLocalRotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CameraMenuController::deattach() {
    GameObject* cam = cameraMenu.get();
    if (!cam) return;
    cam->transform().setParent(nullptr, true);
    // Forgetting the camera makes a second call do nothing.
    cameraMenu.reset();
}
