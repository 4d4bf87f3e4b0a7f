/*
 * Draws the element as a single quad over its rect, with uvRect_ choosing the part of the texture
 * shown.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

namespace engine {

void RawImage::populate(UIMeshBuilder& mesh, const RectTransform& rt, UIBuildContext&) {
    mesh.setTexture(texture_);
    mesh.quad(rt.rect().min, rt.rect().max(), uvRect_.min, uvRect_.max(), drawColour());
}

}  // namespace engine
