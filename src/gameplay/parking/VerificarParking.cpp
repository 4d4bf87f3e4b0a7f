#include "gameplay/parking/VerificarParking.h"

#include "gameplay/parking/ParkingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderComponent.h"

using namespace engine;

namespace {
constexpr const char* kBoxTag = "Parking Point";
}

void VerificarParking::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kBoxTag)) return;
    Transform* box = other.transform().parent();
    Transform* holder = box ? box->parent() : nullptr;
    ParkingManager::verifyParking(tipo, holder, &transform());
}

void VerificarParking::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag(kBoxTag)) ParkingManager::cancelParking(tipo);
}
