/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and handle. set()
 * clamps, redraws, and notifies only when the value really changed. Pointer input becomes a
 * fraction along the track and is passed to setNormalizedValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::setRange(float min, float max) {
    min_ = min;
    // Keeps max from falling below min, which std::clamp requires.
    max_ = std::max(min, max);
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
}

float Slider::clampValue(float v) const {
    v = std::clamp(v, min_, max_);
    return wholeNumbers_ ? std::round(v) : v;
}

// An empty range gives 0 instead of dividing by zero; a value of 15 in 10 to 30 gives 0.25.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::setNormalizedValue(float n) { setValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) {
        // Redraws even for an unchanged value, because a new range can move the fraction it stands
        // for.
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged_.invoke(value_);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* f = fill_.get()) {
        vec2 lo = f->anchorMin(), hi = f->anchorMax();
        // Reversed fills grow from the far end: n = 0.25 spans 0.75 to 1. The other axis keeps its
        // anchors.
        lo[axis] = reversed ? 1.0f - n : 0.0f;
        hi[axis] = reversed ? 1.0f : n;
        f->setAnchors(lo, hi);
    }
    if (RectTransform* h = handle_.get()) {
        vec2 lo = h->anchorMin(), hi = h->anchorMax();
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        h->setAnchors(lo, hi);
    }
}

void Slider::setFromPointer(vec2 pixel) {
    // Measured along the handle's track when there is one, else along the slider itself.
    const RectTransform* track = getComponent<RectTransform>();
    // The handle's anchors are fractions of its parent's rect, so measuring in that same rect puts
    // the handle under the pointer.
    if (RectTransform* h = handle_.get(); h && h->gameObject().parent()) {
        if (auto* area = h->gameObject().parent()->getComponent<RectTransform>()) track = area;
    }
    vec2 local;
    if (!track || !track->screenToLocal(pixel, local)) return;
    const UIRect r = track->rect();
    const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (r.size[axis] <= 0.0f) return;
    // On a track starting at -100 and 200 long, local 50 gives 0.75, or 0.25 when reversed. Points
    // past the ends are clamped by setNormalizedValue.
    float n = (local[axis] - r.min[axis]) / r.size[axis];
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    // The base call only updates the pressed look; the value jumps to the pressed point here,
    // before any drag.
    if (isInteractable()) setFromPointer(e.position);
}

// Nothing to record, since onDrag works from the pointer's current position alone.
void Slider::onBeginDrag(PointerEventData&) {}

void Slider::onDrag(PointerEventData& e) {
    if (isInteractable()) setFromPointer(e.position);
}

}  // namespace engine
