#include "weather/LightsShadowController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace {
float signedDegrees(float a) { return a > 180.0f ? a - 360.0f : a; }
}  // namespace

void LightsShadowController::awake() {
    EnableRecalculate = true;
    myTransform = &gameObject();
    shadowTransform = &gameObject();
}

// The level may already ask for real shadows when the truck is built.
void LightsShadowController::start() { Setup(); }

void LightsShadowController::update() {
    if (!isShadow) return;
    GameObject* truck = currentTruck.get();
    if (!truck) return;
    const vec3 e = truck->transform().eulerAngles();
    // The panel is built flat, so the cancelling turn alone keeps it on the road.
    transform().setLocalRotation(math::fromEuler({-signedDegrees(e.x), 2.0f, -signedDegrees(e.z)}));
}

void LightsShadowController::Setup() {
    if (VXTools::isMobilePlatform()) return;
    if (Engine::current().quality().effectiveLevel() >= 4) {
        transform().setLocalScale(vec3(0.0f));
        setEnabled(false);
    } else {
        transform().setLocalScale(vec3(1.0f));
        setEnabled(true);
    }
}

void LightsShadowController::SetShadowY(float newY) {
    transform().setLocalPosition(vec3(0.0f));
    vec3 p = transform().position();
    p.y = newY + 0.05f;
    transform().setPosition(p);
    temp = p;
}
