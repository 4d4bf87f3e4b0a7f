/*
 * Sets up the game's content in one pass: collision layers first, then the toolkit, vehicle, sound
 * and world registrations, and the scenes last.
 */
#include "content/Content.h"

#include "shared/Layers.h"
#include "content/Scenes.h"
#include "content/vehicles/VehicleContent.h"
#include "content/world/WorldContent.h"
#include "platform/physics/PhysicsSystem.h"
#include "content/ToolkitTemplates.h"
#include "content/sound/SoundContent.h"

namespace content {

void registerAll(engine::Engine& engine) {
    // With no current physics system the layer set-up is skipped, and the registrations below
    // still run.
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::current()) shared::layers::configureCollisions(*physics);
    registerToolkitTemplates();
    content::vehicles::registerVehicleTemplates();
    content::sound::registerSoundContent();
    content::world::registerWorldTemplates();
    registerScenes(engine);
}

}  // namespace content
