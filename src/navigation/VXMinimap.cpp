/*
 * Keeps a map window on the truck and draws the route over it. Each update() reads the drag, adds
 * it to realPosition and lets MapUpdate() place the UV window, the arrow and the route line, while
 * DrawPath() refreshes the route points on a slower three-second timer. minimapGPS selects the
 * mode: the small HUD map ignores the drag, the large pause map adds it to the truck's place.
 * pauseGame remembers which mode was last applied, so that pausing and resuming happen once per
 * switch.
 */
#include "navigation/VXMinimap.h"

#include "shared/DrivingFlags.h"
#include "shared/WorldFrame.h"
#include "navigation/MapDrag.h"
#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPolylineDrawer.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace {

// Cap on the route points drawn on the HUD map, taken from the front of the route; the paused map
// draws them all.
constexpr std::size_t kHudRoutePoints = 50;

RectTransform* rectOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<RectTransform>() : nullptr;
}

}  // namespace

void VXMinimap::start() {
    minimapGPS = true;
    invokeRepeating(&VXMinimap::DrawPath, 0.0f, 3.0f);
    if (RectTransform* r = rectOf(reference)) {
        StartPos = r->transform().localPosition();
        StartSize = r->sizeDelta();
        StAnchorMin = r->anchorMin();
        STAnchorMax = r->anchorMax();
        STPivots = r->pivot();
    }
    // MapUpdate() waits for this flag, because hangUnder() would otherwise lay the map out with
    // the default anchors and size instead of the ones captured above.
    started_ = true;
}

void VXMinimap::onEnable() {
    searchVehicle();
    // searching_ keeps a second search timer from being added when the component is enabled again
    // during a search.
    if (!currentVehicle.get() && !searching_) {
        searching_ = true;
        invokeRepeating(&VXMinimap::searchVehicle, 0.3f, 0.3f);
    }
    realPosition = vec2(0.0f);
    if (GameObject* a = arrow.get()) a->transform().setLocalPosition(vec3(0.0f));
}

void VXMinimap::searchVehicle() {
    // The truck: the garage builds it anew on every pick, so the first vehicle found is the one.
    if (auto* vehicle = engine::world().findObjectOfType<VehicleController>()) currentVehicle = &vehicle->gameObject();
    // The cancel names no method, so the DrawPath repeat is set up again after it. When the truck
    // is found straight from onEnable() no search is running, and the timers are left alone.
    if (currentVehicle.get() && searching_) {
        searching_ = false;
        cancelInvoke();
        invokeRepeating(&VXMinimap::DrawPath, 3.0f, 3.0f);
    }
}

void VXMinimap::openGPSonPause(bool isOpen) {
    minimapGPS = isOpen;
    // Drops the drag gathered so far, so the large map opens centred on the truck.
    realPosition = vec2(0.0f);
    if (GameObject* a = arrow.get()) a->transform().setLocalPosition(vec3(0.0f));
    if (RectTransform* line = lineRendererRect.get())
        line->transform().setLocalPosition(vec3(-posX * uvPixels.x, -posY * uvPixels.y, 0.0f));
}

void VXMinimap::update() {
    followDrag();
    realPosition += percent;
    MapUpdate();
}

void VXMinimap::followDrag() {
    InputSystem* inputs = InputSystem::current();
    // Cleared before the input check, so a frame without input adds no movement to realPosition.
    percent = vec2(0.0f);
    if (!inputs) return;
    percent = followMapDrag(inputs->input(), shared::DrivingFlags::pointerOnHud, referenceRect.get(), mapScale,
                            {dragStarted, clickPositionBegan, clickPositionOffset, clickPositionDrag});
}

void VXMinimap::hangUnder(GameObject* parent, bool stretched) {
    GameObject* r = reference.get();
    RectTransform* rt = rectOf(reference);
    if (!r || !rt || !parent) return;
    // This runs every frame, so the parent is changed only when the mode has really switched.
    if (r->transform().parent() != &parent->transform()) r->transform().setParent(&parent->transform(), true);
    // First child in both places: the screen's own buttons stay drawn over the map and take the clicks.
    r->transform().setAsFirstSibling();
    if (stretched) {
        rt->setAnchoredPosition(vec2(0.0f));
        rt->setAnchors(vec2(0.0f), vec2(1.0f));
        rt->setPivot(vec2(0.5f));
        // Offsets (5, 100) lower left and (-5, -58) upper right: the size and centre they give.
        rt->setSizeDelta(vec2(-10.0f, -158.0f));
        // Half the sum of the two offsets: ((5 - 5) / 2, (100 - 58) / 2) = (0, 21).
        rt->setAnchoredPosition(vec2(0.0f, 21.0f));
    } else {
        rt->setAnchors(StAnchorMin, STAnchorMax);
        rt->setPivot(STPivots);
        rt->setLocalPosition(StartPos);
        rt->setSizeDelta(StartSize);
    }
}

void VXMinimap::MapUpdate() {
    GameObject* vehicle = currentVehicle.get();
    if (!vehicle || !started_) return;
    const vec3 t = shared::WorldFrame::toStored(vehicle->transform().position());
    if (!minimapGPS) {
        hangUnder(MenuPause.get(), true);
        minimapPosition.x = (t.x + sum.x) / terrainSize.x + realPosition.x;
        minimapPosition.y = (t.z + sum.y) / terrainSize.y + realPosition.y;
        // True only on the first frame of the pause mode. The flag has to be set before
        // DrawPath(), which reads it to choose the whole route over the capped one.
        if (!pauseGame) {
            pauseGame = true;
            DrawPath();
            VXTools::PauseGame(true);
        }
        if (GameObject* a = arrow.get()) {
            // The arrow moves against the drag by this frame's share only, so it stays on the
            // truck's spot while the picture slides beneath it.
            const vec3 p = a->transform().localPosition();
            a->transform().setLocalPosition(p - vec3(percent.x * uvPixels.x, percent.y * uvPixels.y, 0.0f));
        }
    } else {
        hangUnder(MenuBottomLeft.get(), false);
        sum = gpsSum;
        mapScale = 0.3f;
        // With the default sizes a truck at stored x = 0 gives 6870 / 19200 = 0.358; adding half
        // the 0.3 window puts the centre at 0.508.
        minimapPosition.x = (t.x + sum.x) / terrainSize.x;
        minimapPosition.y = (t.z + sum.y) / terrainSize.y;
        if (pauseGame) {
            pauseGame = false;
            VXTools::PauseGame(false);
        }
        if (GameObject* a = arrow.get()) {
            vec3 p = a->transform().localPosition();
            p.x = 0.0f;
            a->transform().setLocalPosition(p);
        }
    }
    minimapPosition.z = minimapPosition.w = mapScale;
    if (RawImage* m = map.get()) m->setUvRect(UIRect{vec2(minimapPosition.x, minimapPosition.y), vec2(mapScale, mapScale)});
    angle = vec3(0.0f, 0.0f, math::toEuler(vehicle->transform().rotation()).y + testAngle);
    if (GameObject* a = arrow.get()) a->transform().setLocalRotation(math::fromEuler(-angle));
    // Shifts the whole polyline so that the truck's own point falls on zero: at stored x = 0 the
    // shift is -(0.15 + 0.3578) * 3413.33, about -1733, which cancels the 1733 that
    // ConvertToMinimap() gives for that point.
    if (RectTransform* line = lineRendererRect.get()) {
        line->transform().setLocalPosition(vec3(-(posX + minimapPosition.x) * uvPixels.x,
                                                -(posY + minimapPosition.y) * uvPixels.y, 0.0f));
    }
}

void VXMinimap::DrawPath() {
    if (!pathFinder.get()) pathFinder = engine::world().findObjectOfType<navigation::PathFinder>();
    navigation::PathFinder* finder = pathFinder.get();
    UIPolylineDrawer* drawer = lineRenderer.get();
    if (!finder || !drawer) return;
    pathPoints = finder->guidance().minimapPoints;
    const std::size_t count = pauseGame ? pathPoints.size() : std::min(pathPoints.size(), kHudRoutePoints);
    minimapPoints.clear();
    for (std::size_t i = 0; i < count; ++i) minimapPoints.push_back(ConvertToMinimap(pathPoints[i]));
    drawer->setPoints(std::vector<vec2>(minimapPoints.size(), vec2(0.0f)));
    drawer->setPoints(minimapPoints);
}

// pathScale is world units per pixel and matches 19200 / 3413.33 = 5.625, so stored x = 0 becomes
// 9750 / 5.625 = 1733.3 pixels.
vec2 VXMinimap::ConvertToMinimap(vec3 point) const {
    return {(point.x + pathOrigin.x) / pathScale + auxPointX, (point.z + pathOrigin.y) / pathScale + auxPointY};
}
