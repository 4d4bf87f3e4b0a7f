/*
 * Declares a slider whose value can be changed by code or by pointer. setValue() and
 * setValueWithoutNotify() share one private path, set(), and differ only in the notify flag they
 * pass. Presses and drags arrive through the pointer handler overrides, with setFromPointer()
 * taking a pixel position. Assigning a fill or handle rect runs updateVisuals() at once, so a
 * newly attached rect need not wait for the next value change.
 */
#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between min and max set by pressing or dragging along the slider; the fill rect grows
// to the value and the handle sits at it.
class Slider : public Selectable, public BeginDragHandler, public DragHandler {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    // Suits code that mirrors outside state into the slider, where a notification would feed the
    // same value back.
    void setValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float n);
    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d) { direction_ = d; }
    UIEvent<float>& onValueChanged() { return onValueChanged_; }

    void setFillRect(RectTransform* r) { fill_ = r; updateVisuals(); }
    void setHandleRect(RectTransform* r) { handle_ = r; updateVisuals(); }

    void onPointerDown(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

private:
    void set(float v, bool notify);
    void setFromPointer(vec2 pixel);
    void updateVisuals();
    float clampValue(float v) const;

    // The defaults give a slider from 0 to 1 that starts at its low end.
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    UIEvent<float> onValueChanged_;
};

}  // namespace engine
