/*
 * Watches for the moment both parking sensors are in place and ends the mission once. The sensors
 * set and clear two static flags through verifyParking() and cancelParking(), and lateUpdate()
 * asks the game controller for the end panel when both are set. The event for the shown panel then
 * leads to the crediting.
 */
#include "gameplay/parking/ParkingManager.h"

#include "gameplay/GameController.h"
#include "gameplay/parking/MissionCompletion.h"
#include "gameplay/parking/MissionStatus.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

using namespace engine;

bool ParkingManager::truckPositioned = false;
bool ParkingManager::trailerPositioned = false;
Ref<GameObject> ParkingManager::triggerTransform;

void ParkingManager::verifyParking(VerificarParking::Tipo tipo, Transform* parkingTriggerTransform, Transform*) {
    // The holder is recorded even when its name fails the check below, so triggerTransform alone
    // does not prove that a sensor is positioned.
    triggerTransform = parkingTriggerTransform ? &parkingTriggerTransform->gameObject() : nullptr;
    if (!parkingTriggerTransform || parkingTriggerTransform->gameObject().name() != "Parking Point") return;
    if (tipo == VerificarParking::Tipo::back) trailerPositioned = true;
    else truckPositioned = true;
}

void ParkingManager::cancelParking(VerificarParking::Tipo tipo) {
    if (tipo == VerificarParking::Tipo::back) trailerPositioned = false;
    else truckPositioned = false;
}

void ParkingManager::awake() {
    gameplay::parking::registerRunSummaryFields();
    // The gameplay controller only shows the panel; the credit is the parking side's.
    Engine::current().notifications().subscribe<EndPanelShownEvent>(
        [](const EndPanelShownEvent& e) {
            if (e.controller) gameplay::parking::completeMission(*e.controller);
        },
        this);
}

void ParkingManager::start() {
    // Static flags outlive the scene; left set from an earlier load, they could end the new
    // mission before the truck has parked.
    truckPositioned = false;
    trailerPositioned = false;
    endMission = false;
}

void ParkingManager::lateUpdate() {
    if (!trailerPositioned || !truckPositioned || !GameController::inGame || endMission) return;
    if (auto* controller = world().findObjectOfType<GameController>()) controller->ShowMenuEndMission();
    endMission = true;
}
