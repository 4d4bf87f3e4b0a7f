/*
 * Turns the wheel model towards a quarter turn, left or right by the sign of the steer angle and
 * not its size; at exactly zero it snaps straight.
 */
#include "truck/VolanteTrucksRotate.h"

#include <glm/gtx/quaternion.hpp>

#include "platform/vehicle/VehicleController.h"

using namespace engine;

void VolanteTrucksRotate::update() {
    VehicleController* v = vehicleController.get();
    if (!v) return;
    newPos = v->firstWheelSteerAngle();
    Transform& t = transform();
    if (newPos == 0.0f) {
        t.setLocalRotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    // The model turns about its local y (its column axis).
    const quat target = glm::angleAxis(glm::radians(newPos < 0.0f ? -90.0f : 90.0f), vec3(0, 1, 0));
    const float k = speed * time().deltaTime;
    // At 60 frames a second k is about 0.067, so each frame covers some 7% of what remains. Lerp
    // shortens the quaternion, hence the normalize.
    t.setLocalRotation(glm::normalize(glm::lerp(t.localRotation(), target, k)));
}
