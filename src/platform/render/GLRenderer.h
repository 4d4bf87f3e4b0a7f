#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

// OpenGL 3.3 core backend. Needs a current context (see Window); GPU copies of meshes and
// textures are made on first use and refreshed when their version changes.
class GLRenderer final : public Renderer {
public:
    // nullptr (with a logged error) when the shaders do not build on this driver.
    static std::unique_ptr<GLRenderer> create();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    void renderFrame(const RenderWorld& world, const ScreenBatch* screen, glm::ivec2 windowPx) override;
    bool readPixels(Image& out) override;
    const char* name() const override { return "gl"; }
    // Where the window's cameras and the screen draw, and screenshots read: 0 is the window itself.
    void setWindowFramebuffer(unsigned framebuffer);

private:
    GLRenderer() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
