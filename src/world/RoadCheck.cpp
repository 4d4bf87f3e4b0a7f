/*
 * Trigger reports maintain isOnRoad and a check repeated each second maintains able2Drive. The
 * update adds up time while either is false and publishes the reset event once the sum passes 4 s.
 */
#include "world/RoadCheck.h"

#include "shared/Layers.h"
#include "shared/TruckEvents.h"
#include "platform/core/Engine.h"
#include "platform/physics/ColliderComponent.h"
#include "shared/TruckSoundHooks.h"

using namespace engine;

namespace {

// Angles run 0..360, so a lean of -10 degrees arrives as 350 and passes, while 50 and 300 count as
// tipped.
bool tipped(float angle) { return (angle > 45.0f && angle < 180.0f) || (angle > 180.0f && angle < 315.0f); }

void overGrass(bool grass) {
    // The hook is optional; while it is unset the report is dropped.
    if (shared::truck_sound::setTruckOverGrass) shared::truck_sound::setTruckOverGrass(grass);
}

}  // namespace

bool RoadCheck::uprightAt(float pitch, float roll) { return !tipped(roll) && !tipped(pitch); }

bool RoadCheck::isRoadVolume(const Collider& other) {
    // The truck's other triggers (parking sensors, spawners) report here too: only road volumes count.
    return other.gameObject().layer() == shared::layers::RoadVolume;
}

void RoadCheck::start() {
    myTransform = &gameObject();
    CheckRotation();
    invokeRepeating(&RoadCheck::CheckRotation, 1.0f, 1.0f);
}

void RoadCheck::CheckRotation() {
    GameObject* t = myTransform.get();
    if (!t) return;
    euler = math::toEuler(t->transform().rotation());
    if (!uprightAt(euler.x, euler.z)) {
        able2Drive = false;
        return;
    }
    able2Drive = true;
    if (isOnRoad) counter = 0.0f;
}

void RoadCheck::onTriggerStay(Collider& other) {
    if (!isRoadVolume(other)) return;
    isOnRoad = true;
    // Contact alone does not clear the timer: a truck lying on its side on the road must still
    // time out.
    if (able2Drive) counter = 0.0f;
    overGrass(false);
}

void RoadCheck::onTriggerExit(Collider& other) {
    if (!isRoadVolume(other)) return;
    // At tile seams the next volume's stay report sets it again in the same step.
    isOnRoad = false;
    if (able2Drive) overGrass(true);
}

void RoadCheck::update() {
    if (!(isOnRoad && able2Drive)) counter += time().deltaTime;
    if (counter <= 4.0f) return;
    // Restarting from zero repeats the event about every 4 s for as long as the truck stays off
    // the road or tipped.
    counter = 0.0f;
    Engine::current().notifications().publish(TruckOffRoadEvent{&gameObject()});
}
