/*
 * Equips vehicles and the scene with the parking components. A sensor object is found by its name
 * below the vehicle and given a VerificarParking of the matching kind; a vehicle without one of
 * the names simply goes without that sensor. The sensors report to the manager that
 * ensureParkingManager() provides.
 */
#include "gameplay/parking/ParkingWiring.h"

#include "gameplay/parking/EndMission.h"
#include "gameplay/parking/ParkingManager.h"
#include "gameplay/parking/VerificarParking.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

using namespace engine;

namespace gameplay::parking {

void attachParkingSensors(GameObject& vehicle) {
    if (Transform* front = vehicle.transform().find("ParkingSensorFront")) {
        GameObject& o = front->gameObject();
        // Looking for the component first keeps a repeated call from adding a second sensor, which
        // would report every overlap twice.
        if (!o.getComponent<VerificarParking>()) o.addComponent<VerificarParking>()->tipo = VerificarParking::Tipo::front;
        if (!vehicle.getComponent<EndMission>()) vehicle.addComponent<EndMission>();
    }
    if (Transform* back = vehicle.transform().find("ParkingSensorBack")) {
        GameObject& o = back->gameObject();
        if (!o.getComponent<VerificarParking>()) o.addComponent<VerificarParking>()->tipo = VerificarParking::Tipo::back;
    }
}

GameObject* ensureParkingManager(World& world) {
    if (ParkingManager* m = world.findObjectOfType<ParkingManager>(true)) return &m->gameObject();
    GameObject* o = world.createObject("ParkingManager");
    o->addComponent<ParkingManager>();
    return o;
}

}  // namespace gameplay::parking
