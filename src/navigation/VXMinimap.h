#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class RawImage;
class RectTransform;
class UIPolylineDrawer;
}  // namespace engine

namespace navigation {
class PathFinder;
}

// The GPS map: a window onto the map picture of the whole world, centred on the truck, with an
// arrow turning with the truck and the route drawn over it. In the HUD corner while driving; over
// the pause screen, whole route shown and draggable, while the game is paused.
class VXMinimap : public engine::Component {
public:
    // The picture and how it lines up with the world: its UV window's corner is the truck's stored
    // position plus `sum` over `terrainSize`; a UV unit is `uvPixels` pixels of the map element.
    engine::vec2 terrainSize{19200.0f, 14400.0f};
    engine::vec2 uvPixels{3413.33f, 2560.0f};
    engine::Ref<engine::RawImage> map;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> reference;
    float testAngle = 0.0f;
    engine::Ref<engine::RectTransform> lineRendererRect;
    float posX = 0.15f;
    float posY = 0.15f;
    engine::Ref<engine::UIPolylineDrawer> lineRenderer;
    engine::Ref<navigation::PathFinder> pathFinder;
    // Route points to polyline pixels: (stored + origin) / pathScale + auxPoint, per axis.
    engine::vec2 pathOrigin{9750.0f, 7350.0f};
    float auxPointX = 0.0f;
    float auxPointY = 0.0f;
    float pathScale = 5.625f;
    engine::Ref<engine::RectTransform> referenceRect;
    engine::Ref<engine::GameObject> MenuPause;
    engine::Ref<engine::GameObject> MenuBottomLeft;
    engine::Ref<engine::GameObject> PauseBtn;

    bool minimapGPS = true;
    engine::vec2 gpsSum{6870.0f, 5190.0f};  // the GPS mode's `sum`: the truck in the window's centre
    engine::vec2 sum{6870.0f, 5190.0f};
    float mapScale = 0.3f;
    engine::vec4 minimapPosition{0.0f};  // x, y, width, height of the UV window
    engine::Ref<engine::GameObject> currentVehicle;
    bool pauseGame = false;
    engine::vec2 realPosition{0.0f};
    engine::vec2 percent{0.0f};
    bool dragStarted = false;
    engine::vec2 clickPositionBegan{0.0f};
    engine::vec2 clickPositionOffset{0.0f};
    engine::vec2 clickPositionDrag{0.0f};
    engine::vec3 angle{0.0f};
    std::vector<engine::vec3> pathPoints;
    std::vector<engine::vec2> minimapPoints;

    // true: the small map in the HUD corner; false: the large one over the pause screen.
    void openGPSonPause(bool isOpen);
    void searchVehicle();
    void DrawPath();
    engine::vec2 ConvertToMinimap(engine::vec3 point) const;
    void MapUpdate();

    void start() override;
    void onEnable() override;
    void update() override;

private:
    void followDrag();
    void hangUnder(engine::GameObject* parent, bool stretched);

    engine::vec3 StartPos{0.0f};
    engine::vec2 StartSize{0.0f};
    engine::vec2 StAnchorMin{0.5f};
    engine::vec2 STAnchorMax{0.5f};
    engine::vec2 STPivots{0.5f};
    bool searching_ = false;
    bool started_ = false;
};
