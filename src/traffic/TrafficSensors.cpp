/*
 * Passes trigger events from a car's two sensors on to the car, reduced to the root object of the
 * vehicle that was touched. Enter and exit resolve the root the same way, so the car can match
 * them.
 */
#include "traffic/TrafficSensors.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ColliderComponent.h"
#include "traffic/TrafficSystemCar.h"

using namespace engine;

GameObject& vehicleRootOf(Collider& collider) {
    GameObject* o = &collider.gameObject();
    // Stops early at an object without a parent, so the result is always valid.
    for (int up = 0; up < 2 && o->parent(); ++up) o = o->parent();
    return *o;
}

void TFCFrontSensor::onTriggerEnter(Collider& other) {
    TrafficSystemCar* owner = parent.get();
    if (!owner || !owner->inicializado || !other.compareTag("Vehicle")) return;
    owner->FrontSensorEnter(vehicleRootOf(other));
}

void TFCFrontSensor::onTriggerExit(Collider& other) {
    TrafficSystemCar* owner = parent.get();
    if (!owner || !owner->inicializado || !other.compareTag("Vehicle")) return;
    owner->FrontSensorExit(vehicleRootOf(other));
}

void TFCLaneChangeSensor::onTriggerEnter(Collider& other) {
    TrafficSystemCar* owner = parent.get();
    if (!owner || !owner->inicializado || !other.compareTag("Vehicle")) return;
    owner->LaneSensorEnter(vehicleRootOf(other));
}

void TFCLaneChangeSensor::onTriggerExit(Collider& other) {
    TrafficSystemCar* owner = parent.get();
    // Does not ask for inicializado as the other handlers do, so a vehicle leaving is reported
    // even while the car is not initialised.
    if (!owner || !other.compareTag("Vehicle")) return;
    owner->LaneSensorExit(vehicleRootOf(other));
}
