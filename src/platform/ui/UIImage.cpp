/*
 * Draws a sprite or plain colour as a single quad, cut down to a fraction of the rect when the
 * image is filled.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace engine {

void UIImage::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void UIImage::setNativeSize(bool applyPivot) {
    if (!sprite_) return;
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    // With both anchors at one point the size delta is the whole size; stretched anchors would add
    // the parent's span to it.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(sprite_->rect.size);
    if (applyPivot) rt->setPivot(sprite_->pivot);
}

vec2 UIImage::preferredSize(UIBuildContext&) const { return sprite_ ? sprite_->rect.size : vec2(0.0f); }

void UIImage::populate(UIMeshBuilder& mesh, const RectTransform& rt, UIBuildContext&) {
    const UIRect r = rt.rect();
    vec2 lo = r.min, hi = r.max();
    vec2 uvLo = sprite_ ? sprite_->uvMin() : vec2(0.0f);
    vec2 uvHi = sprite_ ? sprite_->uvMax() : vec2(1.0f);
    if (type_ == ImageType::Filled) {
        // An empty bar emits no quad at all.
        if (fillAmount_ <= 0.0f) return;
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin_ == 0) {
            // The rect and uvs shrink by the same fraction, so the picture is cropped and not
            // squashed: at 0.25, a width of 200 becomes 50 and a uv range of 0 to 0.5 becomes 0 to
            // 0.125.
            hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * fillAmount_;
            uvHi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * fillAmount_;
        } else {
            lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * fillAmount_;
            uvLo[axis] = uvHi[axis] - (uvHi[axis] - uvLo[axis]) * fillAmount_;
        }
    }
    mesh.setTexture(mainTexture());
    mesh.quad(lo, hi, uvLo, uvHi, drawColour());
}

}  // namespace engine
