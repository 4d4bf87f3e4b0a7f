#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/render/Image.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenBatch.h"

namespace engine {

class Engine;
class MeshRenderer;
class SceneCamera;
class SceneLight;
class LineDrawer;
class ParticleSystem;

// Draws the scene: copies the components' transforms and settings into the render world after
// lateUpdate, simulates particles, and hands the frame to the backend (GL, or null when headless).
class RenderSystem : public EngineSystem {
public:
    RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer, glm::ivec2 windowPx = {1280, 720});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* current();
    RenderWorld& world() { return world_; }
    Renderer& renderer() { return *renderer_; }
    // The 2D layer of this frame; the UI fills it before the frame is drawn.
    ScreenBatch& screen() { return screen_; }
    glm::ivec2 windowSize() const { return windowPx_; }
    void setWindowSize(glm::ivec2 px) { windowPx_ = px; }
    void setQualityLevel(int level, bool expensive);
    const FrameStats& lastFrame() const { return renderer_->lastFrame(); }
    bool readPixels(Image& out) { return renderer_->readPixels(out); }
    // True where no pixel is ever drawn or read back (the headless game): a picture the game paints
    // or decodes for a texture may then be left as a blank stand-in of one pixel.
    bool drawsNothing() const { return drawsNothing_; }

    void render() override;
    // Runs each frame just before the backend issues its first drawing command: the window shows
    // the previous frame there, so that all of this frame's game work overlaps the driver
    // finishing that one.
    void setBeforeDraw(std::function<void()> hook) { beforeDraw_ = std::move(hook); }

    // Textures as the UI names them: a small number per texture (0 is plain white).
    std::uint32_t uiTextureId(TextureHandle texture);
    TextureHandle uiTexture(std::uint32_t id) const;

    void add(MeshRenderer* r);
    void add(SceneCamera* c);
    void add(SceneLight* l);
    void add(LineDrawer* l);
    void add(ParticleSystem* p);

private:
    template <class T> static void prune(std::vector<Ref<T>>& list);
    void finishFrame();  // particles, then the backend

    Engine& engine_;
    RenderWorld world_;
    std::unique_ptr<Renderer> renderer_;
    ScreenBatch screen_;
    glm::ivec2 windowPx_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<SceneCamera>> cameras_;
    std::vector<Ref<SceneLight>> lights_;
    std::vector<Ref<LineDrawer>> lines_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<MeshRenderer*> liveRenderers_;  // renderers_ as of the last prune
    std::uint64_t prunedAt_ = 0;                // world structure version of the last prune
    // A backend that never reads the scene (the headless game): places are not copied into the
    // render world, only what game code reads there stays live (visibility, particles).
    bool drawsNothing_ = false;
    RenderSystem* previous_ = nullptr;
    std::vector<TextureHandle> uiTextures_{TextureHandle{}};
    std::function<void()> beforeDraw_;
};

}  // namespace engine
