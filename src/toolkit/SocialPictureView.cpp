/*
 * Shows social pictures on raw images and finds the social component without creating its hub.
 */
#include "toolkit/SocialPictureView.h"

#include "platform/render/RenderSystem.h"
#include "platform/ui/RawImage.h"

void showSocialPicture(engine::RawImage* target, const VXSocial::Picture& picture) {
    if (!target) return;
    engine::RenderSystem* render = engine::RenderSystem::current();
    // Without a renderer or texture, the target keeps its current picture.
    if (render && picture.texture) target->setTexture(render->uiTextureId(picture.texture));
}

#include "toolkit/VXTools.h"

VXSocial* existingSocial() {
    VXTools* hub = VXTools::_Instance.get();
    return hub ? hub->_Social.get() : nullptr;
}
