/*
 * Caches the player's camera and the mirror's camera at start, then decides in each lateUpdate
 * whether the mirror camera runs. The test uses the eye's distance and the mirror's place on
 * screen. When it passes, the camera is aimed anew through two helper objects, dummy and
 * lookPosition.
 */
#include "weather/ReflectionAngle.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SceneCamera.h"

using namespace engine;

void ReflectionAngle::start() {
    selfTransform = &gameObject();
    for (GameObject* o : world().findAllWithTag("MainCamera")) {
        if (auto* c = o->getComponent<SceneCamera>()) {
            mainCameraTransform = o;
            mainCamera = c;
            break;
        }
    }
    if (GameObject* m = mirrorCameraTransform.get()) mirrorCamera = m->getComponent<SceneCamera>();
    initialized = false;
}

void ReflectionAngle::lateUpdate() {
    GameObject* eye = mainCameraTransform.get();
    SceneCamera* main = mainCamera.get();
    SceneCamera* mirror = mirrorCamera.get();
    if (!eye || !main || !mirror) return;
    // Kept squared to spare a square root, hence the 16 below for 4 m. It is measured to the
    // mirror camera, while the screen test uses this object's own origin.
    distance = glm::dot(eye->transform().position() - mirror->transform().position(),
                        eye->transform().position() - mirror->transform().position());
    posicaoNaCamera = main->worldToViewportPoint(transform().position());
    const vec3& v = posicaoNaCamera;
    // A point behind the camera can also project into 0..1, so z must be positive too.
    const bool visible = main->isActiveAndEnabled() && distance < 16.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f &&
                         v.y <= 1.0f && v.z > 0.0f;
    if (!visible && initialized) {
        if (mirror->enabled()) mirror->setEnabled(false);
        return;
    }
    // The very first frame renders once whatever the view, so the mirror never shows nothing.
    initialized = true;
    if (!mirror->enabled()) mirror->setEnabled(true);
    UpdateReflectionAngle();
}

void ReflectionAngle::UpdateReflectionAngle() {
    GameObject* d = dummy.get();
    GameObject* look = lookPosition.get();
    GameObject* eye = mainCameraTransform.get();
    GameObject* cam = mirrorCameraTransform.get();
    if (!d || !look || !eye || !cam) return;
    d->transform().setPosition(eye->transform().position());
    const vec3 p = d->transform().localPosition();
    // An eye at local (1, 0.5, 2) gives a target at (-1, -0.5, 2): same depth before the face,
    // opposite side. Both helpers need the same parent frame for this to hold.
    look->transform().setLocalPosition({-p.x, -p.y, p.z});
    cam->transform().lookAt(look->transform().position());
}
