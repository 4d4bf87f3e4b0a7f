#pragma once

#include "platform/core/Component.h"
#include "platform/render/Handle.h"

namespace engine {

// Keeps a render texture for as long as its object lives (a mirror's picture).
class RenderTextureOwner : public Component {
public:
    TextureHandle texture;
    void onDestroy() override;
};

}  // namespace engine
