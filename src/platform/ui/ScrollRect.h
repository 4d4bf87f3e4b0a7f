#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Clamped };

// Moves its content inside a viewport by dragging. Clamped content never leaves a gap at an
// edge; content smaller than the viewport sits at the side its pivot names (top for a list
// pivoted at its top). After a drag the content glides on and slows down (inertia).
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* r) { content_ = r; }
    // The own rect when unset.
    RectTransform* viewport() const;
    void setViewport(RectTransform* r) { viewport_ = r; }
    vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = vec2(0.0f); }
    bool dragging() const { return dragging_; }

    // 0 ... 1 per axis: x 0 shows the left end, y 1 shows the top. From the last layout.
    vec2 normalizedPosition() const;
    void setNormalizedPosition(vec2 n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);
    UIEvent<vec2>& onValueChanged() { return onValueChanged_; }

    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void onDisable() override;

    // Inertia and clamping after the content was laid out; true when the content moved.
    bool lateLayout(float unscaledDeltaTime);
    // Calls onValueChanged when the normalized position differs from the last layout's.
    void reportPosition();

private:
    // Content bounds in the viewport's local frame.
    bool contentBounds(UIRect& view, UIRect& content) const;
    vec2 axisMask() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    UIEvent<vec2> onValueChanged_;
    bool dragging_ = false;
    vec2 pointerStart_{0.0f};
    vec2 contentStart_{0.0f};
    vec2 velocity_{0.0f};
    vec2 lastPosition_{0.0f};
    vec2 lastNormalized_{-1.0f};
};

}  // namespace engine
