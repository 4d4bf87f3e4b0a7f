/*
 * Turns a line of points into a ribbon, appended to a mesh that may already hold other geometry.
 * Each point gives two vertices, one on either side, and each pair of neighbouring points is
 * joined by two triangles.
 */
#include "platform/render/LineRenderer.h"

namespace engine {

void appendLineRibbon(MeshData& into, const LineRenderer& line, glm::vec3 eye) {
    const auto& pts = line.points;
    if (pts.size() < 2 || line.width <= 0.0f) return;
    const auto base = std::uint32_t(into.positions.size());
    float v = 0.0f;
    std::uint32_t emitted = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        glm::vec3 d(0.0f);
        if (i + 1 < pts.size()) d += pts[i + 1] - pts[i];
        // An inner point sums both neighbouring segments, so the longer one has more say in the
        // direction. Repeated points or an exact reversal can sum to zero, hence the fallback
        // before normalising.
        if (i > 0) d += pts[i] - pts[i - 1];
        if (i > 0) v += glm::length(pts[i] - pts[i - 1]);
        if (glm::length(d) < 1e-6f) d = glm::vec3(0, 0, 1);
        d = glm::normalize(d);
        const glm::vec3 toEye = eye - pts[i];
        const glm::vec3 normal = line.alignment == LineAlignment::Flat || glm::length(toEye) < 1e-4f
                                     ? glm::vec3(0, 1, 0)
                                     : glm::normalize(toEye);
        glm::vec3 side = glm::cross(normal, d);
        // The cross product vanishes when the line runs along the normal; a vertical Flat line
        // fails here too and ends up with the x axis.
        if (glm::length(side) < 1e-6f) side = glm::cross(glm::vec3(0, 1, 0), d);
        if (glm::length(side) < 1e-6f) side = glm::vec3(1, 0, 0);
        side = glm::normalize(side) * (line.width * 0.5f);
        into.positions.push_back(pts[i] - side);
        into.positions.push_back(pts[i] + side);
        into.normals.insert(into.normals.end(), {normal, normal});
        into.uvs.push_back({0.0f, v});
        into.uvs.push_back({1.0f, v});
        into.colours.insert(into.colours.end(), {line.colour, line.colour});
        ++emitted;
    }
    for (std::uint32_t i = 0; i + 1 < emitted; ++i) {
        // With base 0, the first piece has vertices 0 to 3 and gives triangles 0, 2, 1 and 1, 2,
        // 3.
        const auto l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        into.indices.insert(into.indices.end(), {l0, l1, r0, r0, l1, r1});
    }
}

}  // namespace engine
