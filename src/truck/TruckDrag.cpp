/*
 * Picks the drag from the throttle in update and applies it as a force in fixedUpdate; the drag
 * field links the two.
 */
#include "truck/TruckDrag.h"

#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

void TruckDrag::start() {
    if (!myBody.get()) myBody = getComponent<Rigidbody>();
    if (!vehicleController.get()) vehicleController = getComponent<VehicleController>();
}

void TruckDrag::update() {
    timeToUpdate += time().deltaTime;
    if (timeToUpdate < 2.0f) return;
    timeToUpdate = 0.0f;
    Rigidbody* body = myBody.get();
    VehicleController* v = vehicleController.get();
    if (body && v) drag = v->inputs().throttle != 0.0f ? 0.0f : 0.1f;
}

void TruckDrag::fixedUpdate() {
    Rigidbody* body = myBody.get();
    if (!body || drag <= 0.0f || body->isKinematic()) return;
    // Scaling by mass makes the slowing the same for any load: drag 0.1 at speed 20 decelerates by
    // 2.
    body->addForce(-body->velocity() * (drag * body->mass));
}
