/*
 * Opens the automatic parking menu when this object's trigger meets the collider named "Parking
 * Lot Collider", and only while GameController::inGame is set.
 */
#include "gameplay/parking/EndMission.h"

#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"

void EndMission::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() != "Parking Lot Collider" || !GameController::inGame) return;
    if (auto* controller = engine::world().findObjectOfType<GameController>()) controller->ShowMenuAutoParking();
}
