/*
 * Grows and turns a picture each frame once begin has set Go, either at once or after startDelay.
 */
#include "controls/hud/ParticleEffectToUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UIImage.h"

using namespace engine;

void ParticleEffectToUI::start() {
    img = gameObject().getComponent<UIImage>();
    rot = math::toEuler(transform().localRotation()).z;
    if (startDelay == 0.0f) {
        begin();
    } else {
        invoke([this] { begin(); }, startDelay);
    }
}

void ParticleEffectToUI::update() {
    if (!Go) return;
    const float dt = time().deltaTime;
    scale += dt * ScaleMult;
    // With a bound of 3 the fade starts above scale 2, and growth goes on during it.
    if (scale > MinMax.y / 1.5f) DoColor = true;
    if (DoColor) {
        alpha -= dt * alphaMult;
        // The fade stops at 0.15, then opacity and scale jump back together for the next pulse.
        if (alpha < 0.15f) {
            DoColor = false;
            alpha = 1.0f;
            scale = MinMax.x;
        }
        if (UIImage* image = img.get()) image->setColour(vec4(1.0f, 1.0f, 1.0f, alpha));
    }
    transform().setLocalScale(vec3(scale));
    rot += dt * RotMult;
    transform().setLocalRotation(math::fromEuler(vec3(0.0f, 0.0f, rot)));
}
