/*
 * Collects texture handles and has the render world destroy them with the component.
 */
#include "platform/render/TextureOwner.h"

#include "platform/render/RenderSystem.h"

namespace engine {

TextureHandle TextureOwner::adopt(TextureHandle texture) {
    if (texture) textures_.push_back(texture);
    return texture;
}

void TextureOwner::onDestroy() {
    // With no render system there is no world to free them from, so the handles are just
    // forgotten.
    if (RenderSystem* s = RenderSystem::current()) {
        for (TextureHandle t : textures_) s->world().destroyTexture(t);
    }
    textures_.clear();
}

}  // namespace engine
