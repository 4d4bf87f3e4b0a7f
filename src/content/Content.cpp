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
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::current()) layers::configureCollisions(*physics);
    registerToolkitTemplates();
    registerVehicleTemplates();
    registerSoundContent();
    worldcontent::registerWorldTemplates();
    registerScenes(engine);
}

}  // namespace content
