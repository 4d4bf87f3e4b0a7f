#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Image.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenBatch.h"
#include "platform/render/ScreenGeometry.h"

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int culledObjects = 0;
    int shadowDrawCalls = 0;  // the sun's shadow map (GL only; not in drawCalls)
    int submissions = 0;      // GL calls that draw, shadow map too: one multi-draw holds several draw calls
};

// Draws a RenderWorld. One frame: every enabled camera in depth order, then the 2D layer.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void renderFrame(const RenderWorld& world, const ScreenBatch* screen, glm::ivec2 windowPx) = 0;
    const FrameStats& lastFrame() const { return stats_; }
    // The last frame's pixels, row 0 at the top; false when the backend draws nothing.
    virtual bool readPixels(Image& out) = 0;
    virtual const char* name() const = 0;
    // False for a backend that never looks at the scene (the headless game's null renderer).
    virtual bool readsScene() const { return true; }

protected:
    FrameStats stats_;
    RenderQueue queue_;
    ScreenGeometry screenGeometry_;
};

// Headless: builds the same per-camera queues (so counts match the GL backend) and draws nothing.
// Without counting (the headless game, which reads no counts) it does nothing at all.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(bool counting = true) : counting_(counting) {}
    void renderFrame(const RenderWorld& world, const ScreenBatch* screen, glm::ivec2 windowPx) override;
    bool readPixels(Image&) override { return false; }
    const char* name() const override { return "null"; }
    bool readsScene() const override { return counting_; }

private:
    bool counting_;
};

// Pixel rectangle of a camera's viewport: x, y from the bottom left, width, height.
glm::ivec4 viewportPixels(const Camera& camera, glm::ivec2 windowPx);
// Where a camera draws: the window, or the size of its render texture when it has one (nothing
// when that texture is gone).
bool cameraTargetSize(const RenderWorld& world, const Camera& camera, glm::ivec2 windowPx, glm::ivec2& size);

}  // namespace engine
