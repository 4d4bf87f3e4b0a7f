/*
 * Runs a junction as an endless sequence over trafficLights, with one post object per entry
 * matched by index. Startup makes the posts, finds their lamps, then starts the cycle. Each phase
 * changes both the lamps and the redLight flag of the guarded waypoint, so an approach without
 * lamps still holds its traffic.
 */
#include "traffic/TrafficLightsController.h"

#include <algorithm>

#include "navigation/PathFinder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

void TrafficLightsController::start() {
    if (materialStore) {
        materialRedLight = materialStore("LightRed");
        materialYellowLight = materialStore("LightYellow");
        materialGreenLight = materialStore("LightGreen");
        materialLightOff = materialStore("LightOff");
    }
    // Order matters: this call makes the posts and empties the lamp references, and the next one
    // fills them and starts the cycle.
    UpdateTrafficLights();
    SetupTrafficLights();
}

void TrafficLightsController::UpdateObjectList() {
    tfObjects.clear();
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) tfObjects.emplace_back(&t.child(i)->gameObject());
}

void TrafficLightsController::UpdateTrafficLights() {
    UpdateObjectList();
    const int lights = static_cast<int>(trafficLights.size());
    // Surplus posts go from the highest index down, so that an erase at i leaves the lower indices
    // in place.
    for (int i = static_cast<int>(tfObjects.size()) - 1; i >= lights; --i) startSequence(Destroy(tfObjects[i], i));
    while (static_cast<int>(tfObjects.size()) < lights) {
        GameObject* post = Templates::instantiate(gameObject().world(), "TrafficLight", &transform());
        // Without a template the post is a bare object; it has no children, so the lamp search
        // skips it.
        if (!post) post = gameObject().world().createObject("TrafficLight", &transform());
        post->transform().setLocalPosition(vec3(0.0f));
        post->transform().setLocalRotation(quat(1, 0, 0, 0));
        tfObjects.emplace_back(post);
    }
    for (int k = 0; k < lights; ++k) {
        TrafficLight& light = trafficLights[k];
        light.listOfLights = {};
        if (GameObject* post = tfObjects[k].get()) {
            post->transform().setLocalPosition(light.position);
            post->transform().setLocalEulerAngles({0.0f, static_cast<float>(light.rotation), 0.0f});
        }
    }
}

void TrafficLightsController::OnValidate() {
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
    // order.
    greenIndex = std::clamp(greenIndex, 0, std::max(0, static_cast<int>(trafficLights.size()) - 1));
    UpdateTrafficLights();
}

Sequence TrafficLightsController::Destroy(Ref<GameObject> g, int i) {
    co_await endOfFrame();
    // The post may be gone, or the list shorter, by the end of the frame, hence both checks.
    if (GameObject* o = g.get()) o->destroy();
    if (i >= 0 && i < static_cast<int>(tfObjects.size())) tfObjects.erase(tfObjects.begin() + i);
}

void TrafficLightsController::SetupTrafficLights() {
    for (std::size_t i = 0; i < trafficLights.size() && i < tfObjects.size(); ++i) {
        GameObject* post = tfObjects[i].get();
        if (!post || post->transform().childCount() == 0) continue;
        // The lamps are the children of the post's first child, expected in the order red, green,
        // yellow.
        Transform* lamps = post->transform().child(0);
        for (int j = 0; j < lamps->childCount() && j < 3; ++j)
            trafficLights[i].listOfLights[j] = lamps->child(j)->gameObject().getComponent<MeshRenderer>();
    }
    if (!trafficLights.empty()) greenIndex = std::clamp(greenIndex, 0, static_cast<int>(trafficLights.size()) - 1);
    startSequence(mudarEstado());
}

void TrafficLightsController::flag(const TrafficLight& light, bool red) {
    auto& path = navigation::PathFinder::path;
    if (light.targetWaypointIndex >= 0 && light.targetWaypointIndex < static_cast<int>(path.size()))
        path[light.targetWaypointIndex].redLight = red;
}

void TrafficLightsController::show(TrafficLight& light, TraficLightStatus status) {
    light.currentStatus = status;
    // Same order as listOfLights, so one index picks both the lamp and its lit material.
    const MaterialHandle lit[3] = {materialRedLight, materialGreenLight, materialYellowLight};
    const int on = status == TraficLightStatus::red ? 0 : status == TraficLightStatus::green ? 1 : 2;
    for (int j = 0; j < 3; ++j) {
        MeshRenderer* r = light.listOfLights[j].get();
        const MaterialHandle m = j == on ? lit[j] : materialLightOff;
        // An unset material leaves the lamp as it is.
        if (r && m) r->setSharedMaterial(m);
    }
}

Sequence TrafficLightsController::mudarEstado() {
    for (;;) {
        if (trafficLights.empty()) {
            // The wait is needed even with no lights: without it the loop would never yield.
            co_await waitSeconds(time + kYellowSeconds);
            continue;
        }
        for (int i = 0; i < static_cast<int>(trafficLights.size()); ++i) {
            const bool green = i == greenIndex;
            show(trafficLights[i], green ? TraficLightStatus::green : TraficLightStatus::red);
            // With three approaches and the default times, each is green for 12 s and yellow for 2
            // s, so a round takes 42 s.
            flag(trafficLights[i], !green);
        }
        co_await waitSeconds(time);
        // The list may have shrunk during the wait.
        if (greenIndex < static_cast<int>(trafficLights.size())) {
            show(trafficLights[greenIndex], TraficLightStatus::yellow);
            // Yellow already holds the waypoint, which leaves 2 s before the next approach turns
            // green.
            flag(trafficLights[greenIndex], true);
        }
        co_await waitSeconds(kYellowSeconds);
        if (++greenIndex >= static_cast<int>(trafficLights.size())) greenIndex = 0;
    }
}
