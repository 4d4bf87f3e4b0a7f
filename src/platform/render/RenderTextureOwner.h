#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Handle.h"

namespace engine {

// Keeps a render texture for as long as its object lives (a mirror's picture).
class RenderTextureOwner : public Component {
public:
    TextureHandle texture;
    // Made for this object alone (a mirror's glass and backing): they go with it too.
    std::vector<MeshHandle> meshes;
    std::vector<MaterialHandle> materials;
    void onDestroy() override;
};

}  // namespace engine
