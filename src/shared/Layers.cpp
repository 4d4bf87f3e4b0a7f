/*
 * Sets up which physics layers may collide, so that volume layers meet only their partners.
 */
#include "shared/Layers.h"

#include "platform/physics/PhysicsSystem.h"

namespace shared::layers {

void configureCollisions(engine::PhysicsSystem& physics) {
    // Cuts each volume layer off from all 32 layers first; the pairs enabled below would be lost
    // if this ran after them.
    for (int volume : {RoadVolume, RoadSensor, Spawner, Placeholder, Parking, Fuel}) {
        for (int other = 0; other < 32; ++other) physics.setLayersCollide(volume, other, false);
    }
    physics.setLayersCollide(RoadVolume, RoadSensor, true);
    physics.setLayersCollide(Spawner, Placeholder, true);
    physics.setLayersCollide(Parking, Parking, true);
    // Filling stations notice the truck's body.
    physics.setLayersCollide(Fuel, PlayerTruck, true);
}

}  // namespace shared::layers
