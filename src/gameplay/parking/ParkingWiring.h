#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace gameplay::parking {

// Puts the parking components on a built truck or trailer: VerificarParking (front) on
// "ParkingSensorFront", VerificarParking (back) on "ParkingSensorBack", and EndMission on a truck's
// root (a truck is what has a front sensor). Safe to call twice.
void attachParkingSensors(engine::GameObject& vehicle);

// The game scene's one ParkingManager (created when missing); returns its object.
engine::GameObject* ensureParkingManager(engine::World& world);

}  // namespace gameplay::parking
