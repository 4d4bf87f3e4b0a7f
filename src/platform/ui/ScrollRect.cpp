/*
 * Scrolls by writing the content's anchored position, from drags, from the normalized setters and
 * from lateLayout, which adds glide and clamping. Positions are compared in the viewport's local
 * frame using the last layout's matrices, so lateLayout needs a finished layout. onBeginDrag
 * records the start points that onDrag measures from, and the velocity sampled during the drag
 * feeds the glide after it.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

namespace engine {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return getComponent<RectTransform>();
}

bool ScrollRect::contentBounds(UIRect& view, UIRect& bounds) const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return false;
    view = v->rect();
    // Goes from content space to canvas output and back into viewport space, so the two rects
    // compare directly even when the content is scaled or nested deeper.
    const mat4 toView = glm::inverse(v->outputMatrix()) * c->outputMatrix();
    const UIRect r = c->rect();
    vec2 lo(1e30f), hi(-1e30f);
    const vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    for (const vec2& corner : corners) {
        const vec2 p = vec2(toView * vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = {lo, hi - lo};
    return true;
}

vec2 ScrollRect::normalizedPosition() const {
    UIRect view, c;
    if (!contentBounds(view, c)) return vec2(0.0f);
    vec2 n;
    for (int a = 0; a < 2; ++a) {
        const float range = c.size[a] - view.size[a];
        // A viewport from 0 to 100 over content from -50 to 250 has a range of 200 and gives 50 /
        // 200 = 0.25. Equal sizes leave no range to divide by, so the answer is then just 0 or 1.
        n[a] = std::abs(range) < 1e-4f ? (view.min[a] > c.min[a] ? 1.0f : 0.0f) : (view.min[a] - c.min[a]) / range;
    }
    return n;
}

void ScrollRect::setNormalizedPosition(vec2 n) {
    UIRect view, c;
    RectTransform* content = content_.get();
    if (!contentBounds(view, c)) return;
    vec2 offset(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = c.size[a] - view.size[a];
        // Solves normalizedPosition for the content's min edge: with a range of 200 and view min
        // 0, n = 0.25 wants that edge at -50, and the offset is the distance still to go.
        offset[a] = (view.min[a] - n[a] * range) - c.min[a];
    }
    content->setAnchoredPosition(content->anchoredPosition() + offset * axisMask());
    velocity_ = vec2(0.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::onBeginDrag(PointerEventData& e) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    // From where the finger went down, so the content stays under it past the drag threshold.
    if (!c || !v || !v->screenToLocal(e.pressPosition, pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    velocity_ = vec2(0.0f);
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    vec2 now;
    if (!dragging_ || !c || !v || !v->screenToLocal(e.position, now)) return;
    // Applies the whole distance since the press instead of adding up deltas, so content held back
    // by clamping lines up with the finger again once it returns.
    c->setAnchoredPosition(contentStart_ + (now - pointerStart_) * axisMask());
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = vec2(0.0f);
}

bool ScrollRect::lateLayout(float dt) {
    RectTransform* c = content_.get();
    UIRect view, bounds;
    if (!c || !contentBounds(view, bounds)) return false;
    const vec2 before = c->anchoredPosition();
    vec2 position = before;

    if (dt > 0.0f) {
        if (dragging_) {
            // Speed since the previous lateLayout, blended in to smooth jitter: a 0.02 s frame
            // moves velocity_ 20% of the way, and 0.1 s or more replaces it.
            const vec2 instant = (position - lastPosition_) / dt;
            velocity_ = glm::mix(velocity_, instant, std::min(1.0f, dt * 10.0f));
        } else if (inertia && glm::length(velocity_) > 1.0f) {
            // The power makes the decay independent of frame rate: at 0.135, about 0.37 of the
            // speed is left after half a second.
            velocity_ *= std::pow(decelerationRate, dt);
            position += velocity_ * dt * axisMask();
        } else {
            velocity_ = vec2(0.0f);
        }
    }

    if (movementType == ScrollMovement::Clamped) {
        // The bounds were measured before the glide step, so they are shifted by it to clamp where
        // the content is about to be.
        bounds.min += position - before;
        const vec2 pivot = c->pivot();
        for (int a = 0; a < 2; ++a) {
            if (axisMask()[a] == 0.0f) continue;
            float offset = 0.0f;
            if (bounds.size[a] > view.size[a]) {
                if (bounds.min[a] > view.min[a]) offset = view.min[a] - bounds.min[a];
                else if (bounds.max()[a] < view.max()[a]) offset = view.max()[a] - bounds.max()[a];
            } else {
                // Content that fits has its spare room split by the pivot: 60 in a view of 100
                // with pivot 1 leaves all 40 on the min side.
                offset = view.min[a] + (view.size[a] - bounds.size[a]) * pivot[a] - bounds.min[a];
            }
            if (offset != 0.0f) {
                position[a] += offset;
                // Meeting an edge ends the glide on that axis.
                if (!dragging_) velocity_[a] = 0.0f;
            }
        }
    }
    // Stored after clamping, so the next drag sample measures movement from where the content
    // really ended up.
    lastPosition_ = position;
    if (position == before) return false;
    c->setAnchoredPosition(position);
    return true;
}

}  // namespace engine

namespace engine {

void ScrollRect::reportPosition() {
    const vec2 n = normalizedPosition();
    if (n == lastNormalized_) return;
    // The initial -1 marks that nothing was reported yet; the first call only records a baseline
    // and does not notify listeners.
    const bool first = lastNormalized_.x < -0.5f;
    lastNormalized_ = n;
    if (!first) onValueChanged_.invoke(n);
}

}  // namespace engine
