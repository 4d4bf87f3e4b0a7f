/*
 * Destroys the owner's texture, meshes and materials through the current render system, then
 * empties its handles even when there is no system to ask.
 */
#include "platform/render/RenderTextureOwner.h"

#include "platform/render/RenderSystem.h"

namespace engine {

void RenderTextureOwner::onDestroy() {
    if (RenderSystem* s = RenderSystem::current()) {
        if (static_cast<bool>(texture)) s->world().destroyTexture(texture);
        for (MeshHandle m : meshes) s->world().destroyMesh(m);
        for (MaterialHandle m : materials) s->world().destroyMaterial(m);
    }
    texture = {};
    meshes.clear();
    materials.clear();
}

}  // namespace engine
