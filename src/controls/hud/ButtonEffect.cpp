/*
 * Slides a child picture's UV window along x each frame and tints it from three colour flags. The
 * tint changes only in Setup, so code that alters a flag calls Setup again afterwards.
 */
#include "controls/hud/ButtonEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RawImage.h"

using namespace engine;

void ButtonEffect::Setup() {
    rawImage = gameObject().getComponentInChildren<RawImage>(true);
    RawImage* image = rawImage.get();
    if (!image) return;
    // Reading the offset back from the picture lets a new tint carry on the sweep where it stands.
    valueUVX = image->uvRect().min.x;
    const vec4 tint = yellow ? vec4(1.0f, 0.92f, 0.016f, 1.0f)
                      : green ? vec4(0.0f, 1.0f, 0.0f, 1.0f)
                      : blue  ? vec4(0.0f, 1.0f, 1.0f, 1.0f)
                              : vec4(1.0f);
    image->setColour(tint);
}

void ButtonEffect::start() {
    Setup();
    Selected("fastar4440");
}

// Every truck is available, so a picked one always shows green.
void ButtonEffect::Selected(const std::string&) {
    if (!canChangeColor) return;
    green = true;
    yellow = false;
    blue = false;
    Setup();
}

void ButtonEffect::update() {
    valueUVX += speed * time().deltaTime;
    if (RawImage* image = rawImage.get()) image->setUvRect(UIRect{vec2(valueUVX, 0.0f), vec2(1.0f)});
    // From -1 to 1 is a span of 2, which 0.5 per second covers in 4 s.
    if (valueUVX > 1.0f) valueUVX = -1.0f;
}

void ButtonEffect::ChangeColor() {
    if (!yellow) return;
    yellow = false;
    green = true;
    Setup();
}
