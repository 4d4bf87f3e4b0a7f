/*
 * Runs a map window that the wheel zooms and a drag moves. update() builds the UV window from two
 * parts, the summed drag in realPosition and a centring offset that depends on the zoom, then
 * moves the arrow against the drag. DrawPath() is separate from that: it copies the path finder's
 * current route to the polyline when called, without a limit on points.
 */
#include "navigation/VXMinimapManager.h"

#include <algorithm>

#include "navigation/MapDrag.h"
#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPolylineDrawer.h"

using namespace engine;

void VXMinimapManager::update() {
    InputSystem* inputs = InputSystem::current();
    if (!inputs) return;
    const Input& in = inputs->input();

    // Zoom: the wheel narrows or widens the window, about its centre.
    const float wheel = in.scrollDelta();
    // A wheel value of 10 takes the scale from 1.0 to 0.9; the limits keep between half and all of
    // the picture's width in view.
    mapScale = std::clamp(mapScale - wheel / 100.0f, 0.5f, 1.0f);
    mover = wheel != 0.0f;

    // Drag: a press over any UI element starts one.
    const EventSystem* events = EventSystem::current();
    percent = followMapDrag(in, events && events->isPointerOverUI(), referenceRect.get(), mapScale,
                            {dragStarted, clickPositionBegan, clickPositionOffset, clickPositionDrag});

    realPosition += percent;
    minimapPosition.z = minimapPosition.w = mapScale;
    // Splits the hidden part evenly: at scale 0.6 the offset is 0.2, so the undragged window runs
    // from 0.2 to 0.8. It needs a new value only when the wheel has moved.
    if (mover) offsetPosition = vec2((1.0f - mapScale) / 2.0f);
    minimapPosition.x = realPosition.x + offsetPosition.x;
    minimapPosition.y = realPosition.y + offsetPosition.y;
    if (RawImage* m = map.get()) m->setUvRect(UIRect{vec2(minimapPosition.x, minimapPosition.y), vec2(mapScale)});
    const float c = (mapRect.get() ? mapRect.get()->size().x : 0.0f) * (2.0f - mapScale);
    if (RectTransform* a = arrowRect.get()) a->setAnchoredPosition(-realPosition * c);
}

void VXMinimapManager::DrawPath() {
    if (!pathFinder.get()) pathFinder = engine::world().findObjectOfType<navigation::PathFinder>();
    navigation::PathFinder* finder = pathFinder.get();
    UIPolylineDrawer* drawer = lineRenderer.get();
    // Without a finder or a drawer the line drawn earlier stays as it is.
    if (!finder || !drawer) return;
    pathPoints = finder->guidance().minimapPoints;
    minimapPoints.clear();
    for (const vec3& p : pathPoints) minimapPoints.push_back(ConvertToMinimap(p));
    drawer->setPoints(std::vector<vec2>(minimapPoints.size(), vec2(0.0f)));
    drawer->setPoints(minimapPoints);
}

vec2 VXMinimapManager::ConvertToMinimap(vec3 point) const {
    return {(point.x + pathOrigin.x) / pathScale + auxPointX, (point.z + pathOrigin.y) / pathScale + auxPointY};
}
