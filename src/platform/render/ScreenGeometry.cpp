#include "platform/render/ScreenGeometry.h"

#include <cmath>

namespace engine {

void buildScreenGeometry(const ScreenBatch& batch, glm::ivec2 px, ScreenGeometry& out) {
    out.vertices.clear();
    out.indices.clear();
    out.ranges.clear();
    const glm::vec4 noClip(0.0f, 0.0f, float(px.x), float(px.y));
    for (const ScreenQuad& q : batch.quads()) {
        if (q.rect.z <= 0.0f || q.rect.w <= 0.0f) continue;
        glm::vec4 clip = noClip;
        if (q.clip.z > 0.0f && q.clip.w > 0.0f) clip = {q.clip.x, q.clip.y, q.clip.x + q.clip.z, q.clip.y + q.clip.w};
        if (clip.z <= clip.x || clip.w <= clip.y) continue;  // clipped away entirely
        if (out.ranges.empty() || !(out.ranges.back().texture == q.texture))
            out.ranges.push_back({q.texture, std::uint32_t(out.indices.size()), 0});
        const glm::vec2 pivot(q.rect.x + q.rect.z * q.pivot.x, q.rect.y + q.rect.w * q.pivot.y);
        const float a = glm::radians(q.rotationDegrees), c = std::cos(a), s = std::sin(a);
        const glm::vec2 corners[4] = {{q.rect.x, q.rect.y}, {q.rect.x + q.rect.z, q.rect.y},
                                      {q.rect.x + q.rect.z, q.rect.y + q.rect.w}, {q.rect.x, q.rect.y + q.rect.w}};
        // uv runs from the image's bottom left, so the quad's top edge takes the rectangle's top.
        const float u0 = q.uvRect.x, u1 = q.uvRect.x + q.uvRect.z, v0 = q.uvRect.y, v1 = q.uvRect.y + q.uvRect.w;
        const glm::vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        const auto base = std::uint32_t(out.vertices.size());
        if (q.freeCorners) {
            for (int k = 0; k < 4; ++k) out.vertices.push_back({q.corners[k], q.cornerUvs[k], q.colour, clip});
            out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            out.ranges.back().indexCount += 6;
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 d = corners[k] - pivot;
            // y grows downwards, so this turns clockwise on screen.
            const glm::vec2 p = pivot + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
            out.vertices.push_back({p, uvs[k], q.colour, clip});
        }
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        out.ranges.back().indexCount += 6;
    }
}

}  // namespace engine
