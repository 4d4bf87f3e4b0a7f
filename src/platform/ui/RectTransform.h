#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UITypes.h"

namespace engine {

class Graphic;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class ScrollRect;
class CanvasGroup;
class Mask;
class RectMask2D;

// The components on a UI object the layout asks for on every element every frame (enabled or not).
struct UIParts {
    LayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;
    ContentSizeFitter* fitter = nullptr;
    ScrollRect* scroll = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
};

// The layout rectangle of a UI object, in layout units relative to its parent's rectangle. The UI
// system recomputes it each frame and writes the result into the object's Transform (local x and
// y), so the Transform's world position of a screen-space element is in screen pixels.
class RectTransform : public Component {
public:
    vec2 anchorMin() const { return anchorMin_; }
    vec2 anchorMax() const { return anchorMax_; }
    vec2 pivot() const { return pivot_; }
    vec2 sizeDelta() const { return sizeDelta_; }
    vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchorMin(vec2 v) {
        anchorMin_ = v;
        inputsChanged_ = true;
    }
    void setAnchorMax(vec2 v) {
        anchorMax_ = v;
        inputsChanged_ = true;
    }
    void setAnchors(vec2 min, vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
        inputsChanged_ = true;
    }
    void setPivot(vec2 v) {
        pivot_ = v;
        inputsChanged_ = true;
    }
    void setSizeDelta(vec2 v) {
        sizeDelta_ = v;
        inputsChanged_ = true;
    }
    void setAnchoredPosition(vec2 v);
    // Both anchors at `anchor`, the pivot there too, at `position` from it with `size`.
    void place(vec2 anchor, vec2 position, vec2 size);
    // Stretches over the whole parent rect, inset by `inset` on every side.
    void stretch(float inset = 0.0f);
    // Sets sizeDelta so the rect gets this size with the current anchors (parent size from the
    // last layout).
    void setSize(vec2 size);
    // Moves the element through its Transform; anchoredPosition follows.
    void setLocalPosition(vec3 p);

    // Results of the last layout.
    // Local rect around the pivot (the pivot is the origin).
    UIRect rect() const { return rect_; }
    vec2 size() const { return rect_.size; }
    // Local rect corners to canvas output: screen pixels for screen canvases, world metres for
    // world-space canvases.
    const mat4& outputMatrix() const { return matrix_; }
    // Axis-aligned bounds on screen, in pixels (screen-space canvases).
    UIRect screenRect() const;
    // The same bounds in canvas units (pixels divided by the canvas scale).
    UIRect canvasRect() const;
    // Screen pixel to this element's local frame; false when the element is degenerate.
    bool screenToLocal(vec2 pixel, vec2& local) const;
    bool containsScreenPoint(vec2 pixel) const;
    // Kept only where a layout reads it: in a layout group that sizes its children, or with a fitter.
    vec2 preferredSize() const { return preferred_; }
    vec2 parentSize() const { return parentSize_; }

    // The object's graphics in component order, kept until its components change.
    const std::vector<Graphic*>& graphics() const {
        if (!componentsKnown()) refreshComponents();
        return graphics_;
    }
    // The object's other UI components, kept the same way.
    const UIParts& parts() const {
        if (!componentsKnown()) refreshComponents();
        return parts_;
    }

private:
    friend class UILayout;

    vec2 anchorMin_{0.5f};
    vec2 anchorMax_{0.5f};
    vec2 pivot_{0.5f};
    vec2 sizeDelta_{100.0f};
    vec2 anchoredPosition_{0.0f};

    UIRect rect_;
    mat4 matrix_{1.0f};
    float canvasScale_ = 1.0f;
    vec2 parentSize_{0.0f};
    vec2 anchorReference_{0.0f};  // parent-local point that anchoredPosition is measured from
    vec2 preferred_{0.0f};
    vec2 writtenLocal_{0.0f};      // what the last layout wrote into the Transform
    bool laidOut_ = false;
    bool localPositionWins_ = false;
    // Set by every write of the fields above that the layout reads; the layout places an element
    // again only when this, its Transform or its parent's rect changed since it last placed it.
    bool inputsChanged_ = true;

    // What matrix_ was made from: an element whose parent and Transform did not move keeps it,
    // which spares most of the HUD its matrix products every frame.
    struct MatrixInputs {
        mat4 parent{1.0f};
        vec3 position{0.0f};
        quat rotation{1, 0, 0, 0};
        vec3 scale{1.0f};
        bool valid = false;
    };
    MatrixInputs matrixInputs_;
    bool componentsKnown() const { return graphicsKnown_ && graphicsVersion_ == gameObject().componentsVersion(); }
    void refreshComponents() const;

    mutable std::vector<Graphic*> graphics_;
    mutable UIParts parts_;
    mutable std::uint32_t graphicsVersion_ = 0;
    mutable bool graphicsKnown_ = false;
};

}  // namespace engine
