#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Handle.h"
#include "platform/render/Material.h"

namespace engine {

// Draws a mesh with a material at its object's place. Lamps and other parts switched "by scale"
// vanish at scale 0. Static renderers (roads, buildings) are merged into batches.
class MeshRenderer : public Component {
public:
    MeshHandle mesh;
    MaterialHandle sharedMaterial;
    bool isStatic = false;

    // This renderer's own copy of its material, made on first use, so that changing it touches
    // nobody else (a traffic car's paint).
    Material* material();
    MaterialHandle materialHandle() const { return sharedMaterial; }
    void setSharedMaterial(MaterialHandle m);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class RenderSystem;
    InstanceHandle instance_;
    mat4 synced_{0.0f};
    std::uint32_t syncedVersion_ = 0;
    bool ownMaterial_ = false;
    bool visible_ = false;
};

}  // namespace engine
