/*
 * Declares the zoomable map window with its UI references, its drag state and the numbers that
 * turn route points into polyline pixels.
 */
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class RawImage;
class RectTransform;
class Text;
class UIPolylineDrawer;
}  // namespace engine

namespace navigation {
class PathFinder;
}

// A stand-alone map window with mouse-wheel zoom about its centre and drag, and the whole route.
class VXMinimapManager : public engine::Component {
public:
    engine::Ref<engine::RawImage> map;
    engine::Ref<engine::RectTransform> mapRect;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::RectTransform> arrowRect;
    engine::Ref<engine::GameObject> reference;
    // Side of the UV window as a share of the picture; 1 shows all of it, and update() keeps it
    // from 0.5 to 1.
    float mapScale = 1.0f;
    // Corner of the UV window in x and y, its size in z and w.
    engine::vec4 minimapPosition{0.0f};
    engine::Ref<engine::GameObject> currentVehicle;
    engine::Ref<engine::RectTransform> lineRendererRect;
    engine::Ref<engine::UIPolylineDrawer> lineRenderer;
    engine::Ref<engine::RectTransform> referenceRect;
    engine::Ref<engine::Text> debugText;
    engine::Ref<navigation::PathFinder> pathFinder;
    std::vector<engine::vec3> pathPoints;
    std::vector<engine::vec2> minimapPoints;
    engine::vec2 pathOrigin{9750.0f, 7350.0f};
    float auxPointX = 0.0f;
    float auxPointY = 0.0f;
    float pathScale = 5.625f;
    // True only for a frame in which the wheel moved.
    bool mover = false;
    // Sum of the drag steps, in UV units; the zoom leaves it unchanged.
    engine::vec2 realPosition{0.0f};
    // Centring part of the corner, (1 - mapScale) / 2; zero fits the starting scale of 1.
    engine::vec2 offsetPosition{0.0f};
    engine::vec2 percent{0.0f};
    bool dragStarted = false;
    engine::vec2 clickPositionBegan{0.0f};
    engine::vec2 clickPositionOffset{0.0f};
    engine::vec2 clickPositionDrag{0.0f};

    void update() override;
    void DrawPath();
    engine::vec2 ConvertToMinimap(engine::vec3 point) const;
};
