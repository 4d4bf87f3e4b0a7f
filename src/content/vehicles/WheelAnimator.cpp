/*
 * On lateUpdate, turns one shared spin angle and the current steer angle into local rotations of
 * the wheel objects registered through addWheel. Speed comes from a VehicleController if there is
 * one, else from a Rigidbody, else it is zero.
 */
#include "content/vehicles/WheelAnimator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "shared/MathConstants.h"

using namespace engine;

namespace content::vehicles {

void WheelAnimator::addWheel(GameObject& pivot, float radius, bool steered) {
    Wheel w;
    w.pivot = &pivot;
    // A pivot without children stands in as its own tyre; lateUpdate then steers it but leaves out
    // the spin, which would overwrite the yaw.
    w.tyre = pivot.transform().childCount() > 0 ? &pivot.transform().child(0)->gameObject() : &pivot;
    w.radius = radius;
    w.steered = steered;
    wheels.push_back(w);
}

float WheelAnimator::rollingSpeed() const {
    if (auto* v = getComponent<VehicleController>()) return v->speed();
    if (auto* rb = getComponent<Rigidbody>()) return glm::dot(rb->velocity(), transform().forward());
    return 0.0f;
}

float WheelAnimator::steerAngle() const {
    if (auto* v = getComponent<VehicleController>()) return v->firstWheelSteerAngle();
    return 0.0f;
}

void WheelAnimator::lateUpdate() {
    const float dt = time().deltaTime;
    const float v = rollingSpeed();
    const float steer = steerAngle();
    // One shared angle; wheels of another radius roll a little off, which nobody sees.
    const float radius = wheels.empty() ? 0.5f : wheels.front().radius;
    // At 10 m/s, radius 0.5 and a 0.02 s frame this adds 0.4 rad, about 22.9 degrees. fmod keeps
    // the sign, so reversing can take the angle below zero.
    spin_ = std::fmod(spin_ + v / radius * dt * shared::kRadToDeg, 360.0f);
    for (const Wheel& w : wheels) {
        GameObject* pivot = w.pivot.get();
        GameObject* tyre = w.tyre.get();
        if (!pivot || !tyre) continue;
        if (w.steered) pivot->transform().setLocalEulerAngles({0.0f, steer, 0.0f});
        if (tyre != pivot) tyre->transform().setLocalEulerAngles({spin_ * (radius / w.radius), 0.0f, 0.0f});
    }
}

}  // namespace content::vehicles
