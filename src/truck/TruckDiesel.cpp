/*
 * Shows the refuel offer on a trigger entry, then ignores further entries until the delayed
 * Contador call clears refuel.
 */
#include "truck/TruckDiesel.h"

#include "platform/physics/ColliderComponent.h"
#include "truck/RefuelOffer.h"

void TruckDiesel::onTriggerEnter(engine::Collider& other) {
    if (refuel || !other.gameObject().compareTag("Fuel")) return;
    refuel = true;
    showRefuelOffer();
    cancelInvoke();
    invoke(&TruckDiesel::Contador, 50.0f);
}

void TruckDiesel::Contador() { refuel = false; }
