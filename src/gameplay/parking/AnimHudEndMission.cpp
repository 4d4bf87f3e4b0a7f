/*
 * Animates the panel shown when a mission ends. Enabling it marks the run as completed, moves two
 * images out to the sides and starts a repeating blink; update() then eases both images inwards
 * frame by frame. Empty image slots are skipped.
 */
#include "gameplay/parking/AnimHudEndMission.h"

#include <glm/glm.hpp>

#include "gameplay/parking/MissionStatus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

vec3 localPos(GameObject& o) { return o.transform().localPosition(); }

void setLocalPos(GameObject& o, vec3 p) {
    if (auto* rect = o.getComponent<RectTransform>()) rect->setLocalPosition(p);
    else o.transform().setLocalPosition(p);
}

}  // namespace

void AnimHudEndMission::onEnable() {
    gameplay::parking::markCompleted();
    // Drop the earlier timer first: two of them after a re-enable would flip the blink twice per
    // period.
    cancelInvoke();
    invokeRepeating(&AnimHudEndMission::DoAnim, 0.5f, 0.8f);
    if (GameObject* left = imagesToAnim[0].get()) setLocalPos(*left, {-1400.0f, localPos(*left).y, 0.0f});
    if (GameObject* right = imagesToAnim[1].get()) setLocalPos(*right, {1400.0f, localPos(*right).y, 0.0f});
    if (playEndMissionSound) playEndMissionSound();
}

void AnimHudEndMission::update() {
    const float t = time().deltaTime * static_cast<float>(speed);
    // Each frame covers the fraction t of the remaining way, until x reaches -205. With speed 4, a
    // 0.016 s frame and target 0, t is 0.064 and x goes from -1400 to -1310.4.
    if (GameObject* left = imagesToAnim[0].get(); left && localPos(*left).x < -205.0f) {
        const vec3 p = localPos(*left);
        setLocalPos(*left, glm::mix(p, vec3(static_cast<float>(currentPositionImageMission), p.y, p.z), t));
    }
    if (GameObject* right = imagesToAnim[1].get(); right && localPos(*right).x > 223.0f) {
        const vec3 p = localPos(*right);
        setLocalPos(*right, glm::mix(p, vec3(static_cast<float>(currentPositionImageComplete), p.y, p.z), t));
    }
}

void AnimHudEndMission::DoAnim() {
    active = !active;
    if (GameObject* blink = imagesToAnim[2].get()) blink->setActive(active);
}
