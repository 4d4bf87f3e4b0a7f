#pragma once

#include <vector>

#include "platform/ui/Graphic.h"

namespace engine {

// A line through 2D points in the element's local layout frame (origin at its pivot), drawn as
// one quad per segment plus a bevel quad at each bend so thick lines have no notches.
class UIPolylineDrawer : public Graphic {
public:
    UIPolylineDrawer() { setRaycastTarget(false); }

    const std::vector<vec2>& points() const { return points_; }
    void setPoints(std::vector<vec2> points) { points_ = std::move(points); }
    float thickness() const { return thickness_; }
    void setThickness(float t) { thickness_ = t; }

    void populate(UIMeshBuilder& mesh, const RectTransform& rect, UIBuildContext& context) override;

private:
    std::vector<vec2> points_;
    float thickness_ = 2.0f;
};

}  // namespace engine
