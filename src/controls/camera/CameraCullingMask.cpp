/*
 * Copies the distance fields into the camera's layer array at start and on every update, so a
 * value written straight into that array does not last.
 */
#include "controls/camera/CameraCullingMask.h"

#include "controls/camera/CameraClipping.h"
#include "platform/core/Log.h"
#include "platform/render/SceneCamera.h"

void CameraCullingMask::SetupLayerCullDistances() {
    engine::SceneCamera* cam = thisCamera.get();
    if (!cam) return;
    cam->layerCullDistances = sceneryLayerCullDistances({trees, vegetation, signs, trafficOpacity, trafficMeshs});
}

void CameraCullingMask::start() {
    // A camera assigned beforehand wins over the one on this object; with neither, the updates do
    // nothing.
    if (!thisCamera) thisCamera = getComponent<engine::SceneCamera>();
    if (!thisCamera) engine::Log::error("CameraCullingMask on \"" + gameObject().name() + "\": no SceneCamera on the object");
    SetupLayerCullDistances();
}

void CameraCullingMask::update() { SetupLayerCullDistances(); }
