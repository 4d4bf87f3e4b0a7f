#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderWorld.h"

namespace engine {

struct InstancedDraw {
    MeshHandle mesh;
    MaterialHandle material;
    std::uint32_t firstMatrix = 0;
    std::uint32_t count = 0;
    // A sphere around all of the draw's instances: which lamps reach it, how near it is.
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

struct QuadRange {
    TextureHandle texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// What one camera draws this frame, culled and grouped: each entry is one draw call. Both
// backends build it the same way, so the headless draw-call count is the GL one.
struct RenderQueue {
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    bool drawSky = false;
    std::vector<std::uint32_t> staticOpaque, staticBlended;  // indices into world.staticBatches()
    std::vector<InstancedDraw> opaque, blended;
    std::vector<glm::mat4> matrices;
    MeshData lines;
    MeshData particlesAlpha, particlesAdditive;
    MeshData worldQuads;
    std::vector<QuadRange> worldQuadRanges;
    std::vector<PointLight> lights;
    std::uint32_t culled = 0;

    int drawCalls() const;
    void clear();
};

// Fills `queue` for `camera` with the viewport's aspect; reuses the queue's storage.
void buildRenderQueue(const RenderWorld& world, const Camera& camera, float aspect, RenderQueue& queue);

// Frustum planes (normal inwards, xyz·p + w >= 0 inside) of a GL clip-space matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& viewProjection);
bool sphereInFrustum(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius);

}  // namespace engine
