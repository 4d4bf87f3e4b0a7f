/*
 * Canvases join a shared list when enabled and leave it when disabled, and each can work out its
 * scale for a screen size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<Canvas*> gCanvases;
}

float Canvas::scaleFactorFor(vec2 screen) const {
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms lets opposite ratios cancel: width doubled, height halved and match 0.5
    // give exp2(1 + (-1 - 1) * 0.5) = 1.
    const float logW = std::log2(screen.x / referenceResolution_.x);
    const float logH = std::log2(screen.y / referenceResolution_.y);
    const float m = std::clamp(match_, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return gCanvases; }

void Canvas::awake() {
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

void Canvas::onEnable() {
    if (std::find(gCanvases.begin(), gCanvases.end(), this) == gCanvases.end()) gCanvases.push_back(this);
}

void Canvas::onDisable() { std::erase(gCanvases, this); }

}  // namespace engine
