#include "platform/render/RenderTextureOwner.h"

#include "platform/render/RenderSystem.h"

namespace engine {

void RenderTextureOwner::onDestroy() {
    if (RenderSystem* s = RenderSystem::current(); s && static_cast<bool>(texture)) s->world().destroyTexture(texture);
    texture = {};
}

}  // namespace engine
