/*
 * Prepares an object as the driving camera of one truck and fits its framing to the rig.
 * Components already on the object are reused, so the same camera can be handed to another truck.
 */
#include "controls/camera/DrivingCamera.h"

#include "controls/camera/FindChild.h"
#include "controls/camera/RigFraming.h"
#include "controls/camera/VehicleCameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SceneCamera.h"

using namespace engine;

VehicleCameraController& attachDrivingCamera(GameObject& camera, GameObject& truck) {
    if (!camera.getComponent<SceneCamera>()) camera.addComponent<SceneCamera>();
    auto* controller = camera.getComponent<VehicleCameraController>();
    if (!controller) controller = camera.addComponent<VehicleCameraController>();

    Transform* com = findDescendant(truck.transform(), "CoM");
    if (!com) Log::error("attachDrivingCamera: truck \"" + truck.name() + "\" has no child \"CoM\"");
    Transform* seat = findDescendant(truck.transform(), "DriverFrontPos");
    if (!seat) Log::error("attachDrivingCamera: truck \"" + truck.name() + "\" has no child \"DriverFrontPos\"");
    // Both references are set before the mode, because SetPlayCameraMode() finds the truck to
    // measure through them.
    controller->target = com ? &com->gameObject() : &truck;
    controller->targetFixedPosition = seat ? &seat->gameObject() : nullptr;
    controller->SetPlayCameraMode();
    // ControlParent() does nothing during a garage shot, so the switch to the orbit mode has to
    // come first.
    controller->ControlParent();
    return *controller;
}

void applyTruckCameraDistances(VehicleCameraController& camera) {
    // The default rig stays in use when there is no truck root or no solid collider to measure.
    RigSize rig = kSemiTrailerRig;
    if (Transform* root = camera.truckRoot())
        if (const RigSize measured = measureRig(root->gameObject()); measured.length > 0.0f) rig = measured;
    frameRig(camera, rig);
}
