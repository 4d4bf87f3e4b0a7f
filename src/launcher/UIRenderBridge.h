#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Handle.h"

namespace engine {
class Engine;
class RenderSystem;
class UISystem;
class FontTextLayout;
}  // namespace engine

namespace launcher {

// Hands the UI's draw list to the renderer each frame and keeps the glyph atlas texture current.
class UIRenderBridge : public engine::EngineSystem {
public:
    UIRenderBridge(engine::Engine& engine, engine::UISystem& ui, engine::RenderSystem& render);
    ~UIRenderBridge() override;
    UIRenderBridge(const UIRenderBridge&) = delete;
    UIRenderBridge& operator=(const UIRenderBridge&) = delete;

    // The id the text engine must use for its atlas.
    std::uint32_t atlasTextureId() const { return atlasId_; }
    void setFontLayout(const engine::FontTextLayout* layout) { fonts_ = layout; }

    void render() override;

private:
    void uploadAtlas();
    void drawWorldLayers();
    engine::Engine& engine_;
    engine::UISystem& ui_;
    engine::RenderSystem& render_;
    const engine::FontTextLayout* fonts_ = nullptr;
    engine::TextureHandle atlas_;
    std::uint32_t atlasId_ = 0;
    std::uint32_t atlasVersion_ = 0;
    // World-space canvases go to the 3D renderer as quad sets, one per canvas and texture, reused.
    std::vector<engine::WorldQuadHandle> worldSets_;
};

}  // namespace launcher
