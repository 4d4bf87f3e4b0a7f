/*
 * Setters here store layout inputs and raise inputsChanged_, while the queries convert between
 * spaces using rect_ and matrix_ from the last layout. A changed input therefore shows in the
 * queries only after the next layout pass.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

// Fills the mutable caches behind graphics() and parts(). The stored version lets both notice a
// later component change and call this again.
void RectTransform::refreshComponents() const {
    const GameObject& o = gameObject();
    graphics_.clear();
    o.getComponents<Graphic>(graphics_);
    parts_ = {o.getComponent<LayoutGroup>(), o.getComponent<LayoutElement>(), o.getComponent<ContentSizeFitter>(),
              o.getComponent<ScrollRect>(),  o.getComponent<CanvasGroup>(),   o.getComponent<Mask>(),
              o.getComponent<RectMask2D>()};
    graphicsVersion_ = o.componentsVersion();
    graphicsKnown_ = true;
}

void RectTransform::setAnchoredPosition(vec2 v) {
    anchoredPosition_ = v;
    // Of the two position setters, the last one called decides this flag.
    localPositionWins_ = false;
    inputsChanged_ = true;
}

void RectTransform::place(vec2 anchor, vec2 position, vec2 size) {
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    sizeDelta_ = size;
    setAnchoredPosition(position);
}

void RectTransform::stretch(float inset) {
    anchorMin_ = vec2(0.0f);
    anchorMax_ = vec2(1.0f);
    // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
    // size: an inset of 10 gives -20 on each axis.
    sizeDelta_ = vec2(-2.0f * inset);
    setAnchoredPosition(vec2(0.0f));
}

void RectTransform::setSize(vec2 size) {
    // Takes off what the anchors already span: for anchors 0 and 1 in a parent 400 wide, a width
    // of 300 stores -100. Coinciding anchors store the size itself.
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentSize_;
    inputsChanged_ = true;
}

void RectTransform::setLocalPosition(vec3 p) {
    transform().setLocalPosition(p);
    anchoredPosition_ = vec2(p) - anchorReference_;
    localPositionWins_ = true;
    inputsChanged_ = true;
}

UIRect RectTransform::screenRect() const {
    // Starts inside out so the first corner sets both limits. All four corners are needed, because
    // under rotation any of them can be the outermost.
    vec2 lo(1e30f), hi(-1e30f);
    const vec2 corners[4] = {rect_.min, {rect_.max().x, rect_.min.y}, rect_.max(), {rect_.min.x, rect_.max().y}};
    for (const vec2& c : corners) {
        const vec2 p = vec2(matrix_ * vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

UIRect RectTransform::canvasRect() const {
    const UIRect r = screenRect();
    const float s = canvasScale_ > 0.0f ? canvasScale_ : 1.0f;
    return {r.min / s, r.size / s};
}

bool RectTransform::screenToLocal(vec2 pixel, vec2& local) const {
    // Solve the 2D affine part; screen-space canvases never tilt out of the screen plane.
    const glm::mat2 m{vec2(matrix_[0]), vec2(matrix_[1])};
    const float det = glm::determinant(m);
    // An axis scaled to zero leaves no inverse, so no local point exists and containsScreenPoint
    // also answers false.
    if (std::abs(det) < 1e-12f) return false;
    local = glm::inverse(m) * (pixel - vec2(matrix_[3]));
    return true;
}

bool RectTransform::containsScreenPoint(vec2 pixel) const {
    vec2 local;
    return screenToLocal(pixel, local) && rect_.contains(local);
}

}  // namespace engine
