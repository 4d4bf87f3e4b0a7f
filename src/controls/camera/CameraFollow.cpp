/*
 * Measures the offset once at start and reapplies it in lateUpdate(), unaffected by the target's
 * rotation; without a target the camera stays put.
 */
#include "controls/camera/CameraFollow.h"

void CameraFollow::start() {
    if (engine::GameObject* t = target.get()) offset = transform().position() - t->transform().position();
}

void CameraFollow::lateUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    const engine::vec3 targetPos = t->transform().position();
    transform().setPosition(targetPos + offset);
    transform().lookAt(targetPos);
}
