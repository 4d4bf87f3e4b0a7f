/*
 * Does the bookkeeping of a frame without drawing it: for each camera it finds the target size and
 * viewport, builds the render queue and adds up its draw calls and culled objects. Screen geometry
 * is then built and counted once. With counting off, the statistics just stay at zero.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec4 viewportPixels(const Camera& c, glm::ivec2 px) {
    const int x = int(std::lround(c.viewport.x * float(px.x)));
    const int y = int(std::lround(c.viewport.y * float(px.y)));
    // At least one pixel, so the aspect ratio in renderFrame never divides by zero.
    const int w = std::max(1, int(std::lround(c.viewport.z * float(px.x))));
    const int h = std::max(1, int(std::lround(c.viewport.w * float(px.y))));
    return {x, y, w, h};
}

bool cameraTargetSize(const RenderWorld& world, const Camera& c, glm::ivec2 px, glm::ivec2& size) {
    size = px;
    if (!c.targetTexture) return true;
    // A false return makes renderFrame skip the camera, leaving it out of the count.
    const Texture* t = world.texture(c.targetTexture);
    if (!t || !t->renderTarget) return false;
    size = {t->image.width, t->image.height};
    return true;
}

void NullRenderer::renderFrame(const RenderWorld& world, const ScreenBatch* screen, glm::ivec2 px) {
    stats_ = {};
    if (!counting_) return;
    for (CameraHandle h : world.camerasInDrawOrder()) {
        const Camera& cam = *world.camera(h);
        glm::ivec2 size;
        if (!cameraTargetSize(world, cam, px, size)) continue;
        const glm::ivec4 vp = viewportPixels(cam, size);
        buildRenderQueue(world, cam, float(vp.z) / float(vp.w), queue_);
        stats_.drawCalls += queue_.drawCalls();
        stats_.culledObjects += int(queue_.culled);
        ++stats_.cameras;
    }
    if (screen) {
        buildScreenGeometry(*screen, px, screenGeometry_);
        stats_.drawCalls += int(screenGeometry_.ranges.size());
    }
}

}  // namespace engine
