#include "gameplay/parking/VerificarParking.h"

#include "gameplay/parking/ParkingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderComponent.h"

#include <cmath>

using namespace engine;

namespace {
constexpr const char* kBoxTag = "Parking Point";

// The physics reports one overlap per body and volume, so a second sensor of the same body
// arriving can read as the first one leaving: a leave counts only once the sensor's centre is
// really out of the box.
bool centreInside(const Transform& sensor, const Collider& volume) {
    const auto* box = dynamic_cast<const BoxCollider*>(&volume);
    if (!box) return false;
    const vec3 local = volume.transform().inverseTransformPoint(sensor.position()) - box->center;
    const vec3 half = box->size * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y + 1.0f && std::abs(local.z) <= half.z;
}
}  // namespace

void VerificarParking::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kBoxTag)) return;
    Transform* box = other.transform().parent();
    Transform* holder = box ? box->parent() : nullptr;
    ParkingManager::verifyParking(tipo, holder, &transform());
}

void VerificarParking::onTriggerStay(Collider& other) {
    const bool set = tipo == Tipo::back ? ParkingManager::trailerPositioned : ParkingManager::truckPositioned;
    if (!set) onTriggerEnter(other);
}

void VerificarParking::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(kBoxTag)) return;
    if (other.gameObject().activeInHierarchy() && centreInside(transform(), other)) return;
    ParkingManager::cancelParking(tipo);
}
