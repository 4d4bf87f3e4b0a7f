/*
 * Generates vertices and indices for simple solids, swept profiles, road strips and height grids.
 * Each builder appends vertices in a fixed order through addVertex and then works out triangle
 * indices from that order, so the vertex loop and the index loop of a builder must change
 * together. The two path builders first drop repeated points, then take a tangent per point and
 * derive a right and an up vector from it. The flat plane is a height grid with zero height, moved
 * to the origin.
 */
#include "platform/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine::meshes {
namespace {

constexpr float kPi = 3.14159265358979f;

// Pushes to all four attribute arrays at once, which keeps them the same length, and returns the
// index of the new vertex for use in addTriangle.
std::uint32_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 c) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colours.push_back(c);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Direction of travel at each polyline point (average of the adjoining segments).
std::vector<glm::vec3> tangents(const std::vector<glm::vec3>& path) {
    // The +z default stays where the two adjoining directions cancel out, as at a point where the
    // path doubles straight back; normalizing that zero sum would give NaN.
    std::vector<glm::vec3> t(path.size(), glm::vec3(0, 0, 1));
    for (std::size_t i = 0; i < path.size(); ++i) {
        glm::vec3 d(0.0f);
        if (i + 1 < path.size()) d += glm::normalize(path[i + 1] - path[i]);
        if (i > 0) d += glm::normalize(path[i] - path[i - 1]);
        if (glm::length(d) > 1e-6f) t[i] = glm::normalize(d);
    }
    return t;
}

// Crossing world up with the direction keeps the result horizontal, so a swept shape does not bank
// on slopes. Forward +z gives +x.
glm::vec3 rightOf(glm::vec3 forward) {
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), forward);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);  // vertical path: any horizontal right will do
    return glm::normalize(r);
}

// Drops repeated points, which would give zero-length segments and NaN tangents.
std::vector<glm::vec3> withoutRepeats(const std::vector<glm::vec3>& path) {
    std::vector<glm::vec3> out;
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved far enough. A loop's closing point stays, since only
    // neighbours are compared.
    for (const auto& p : path)
        if (out.empty() || glm::length(p - out.back()) > 1e-5f) out.push_back(p);
    return out;
}

}  // namespace

MeshData box(glm::vec3 size, glm::vec4 colour) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // An outward normal and two in-plane axes, ordered so that cross(u, v) equals n. That order
    // gives both triangles of the face their outward winding; swapping u and v would turn the face
    // inside out.
    struct Face { glm::vec3 n, u, v; };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // Multiplying by h picks the half extent along each axis. Size (2, 4, 6) gives h = (1, 2,
        // 3), so the +x face has its centre at (1, 0, 0) and its first corner at (1, -2, -3).
        const glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        const auto a = addVertex(m, c - u - v, f.n, {0, 0}, colour);
        const auto b = addVertex(m, c + u - v, f.n, {1, 0}, colour);
        const auto d = addVertex(m, c + u + v, f.n, {1, 1}, colour);
        const auto e = addVertex(m, c - u + v, f.n, {0, 1}, colour);
        addTriangle(m, a, b, d);
        addTriangle(m, a, d, e);
    }
    return m;
}

MeshData cylinder(float radius, float height, int segments, bool caps, glm::vec4 colour) {
    MeshData m;
    segments = std::max(segments, 3);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Runs one step past the last segment: the seam column is stored twice, because the same place
    // needs u = 0 on one side and u = 1 on the other. 24 segments give 25 columns and 50 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float u = float(i) / float(segments), a = u * 2.0f * kPi;
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        addVertex(m, n * radius + glm::vec3(0, y0, 0), n, {u, 0}, colour);
        addVertex(m, n * radius + glm::vec3(0, y1, 0), n, {u, 1}, colour);
    }
    for (int i = 0; i < segments; ++i) {
        const auto b0 = std::uint32_t(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        addTriangle(m, b0, t0, b1);
        addTriangle(m, b1, t0, t1);
    }
    if (caps) {
        for (int side = 0; side < 2; ++side) {
            const float y = side ? y1 : y0;
            const glm::vec3 n(0, side ? 1.0f : -1.0f, 0);
            // Caps get their own rim vertices, since the side's vertices carry normals that point
            // sideways and would shade the rim wrongly.
            const auto centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f}, colour);
            const auto first = std::uint32_t(m.positions.size());
            for (int i = 0; i <= segments; ++i) {
                const float a = float(i) / float(segments) * 2.0f * kPi;
                const glm::vec2 d(std::cos(a), std::sin(a));
                addVertex(m, {d.x * radius, y, d.y * radius}, n, d * 0.5f + 0.5f, colour);
            }
            for (int i = 0; i < segments; ++i) {
                const auto p0 = first + std::uint32_t(i), p1 = p0 + 1;
                // Seen from outside, the two caps run round in opposite directions, so the top one
                // swaps its rim corners to face up.
                side ? addTriangle(m, centre, p1, p0) : addTriangle(m, centre, p0, p1);
            }
        }
    }
    return m;
}

// terrainPatch spans 0 to size, so the vertices are shifted by half the size afterwards. Normals,
// uvs and indices are unaffected by the move.
MeshData plane(glm::vec2 size, int cells, float uvScale, glm::vec4 colour) {
    MeshData m = terrainPatch(size, cells, [](float, float) { return 0.0f; }, uvScale, colour);
    for (auto& p : m.positions) p -= glm::vec3(size.x * 0.5f, 0.0f, size.y * 0.5f);
    return m;
}

MeshData extrusion(const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& rawPath,
                   bool closedProfile, glm::vec4 colour) {
    MeshData m;
    const auto path = withoutRepeats(rawPath);
    if (profile.size() < 2 || path.size() < 2) {
        Log::error("meshes::extrusion: needs at least 2 profile points and 2 distinct path points");
        return m;
    }
    const auto fwd = tangents(path);
    std::vector<float> along(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
    float profileLength = 0.0f;
    // A closed profile has one more edge, from the last point back to the first: 4 points give 4
    // edges closed and 3 open. The modulo below handles that wrap.
    const std::size_t edges = closedProfile ? profile.size() : profile.size() - 1;
    for (std::size_t k = 0; k < edges; ++k) {
        const glm::vec2 p0 = profile[k], p1 = profile[(k + 1) % profile.size()];
        const glm::vec2 e = p1 - p0;
        const float len = glm::length(e);
        if (len < 1e-6f) continue;
        const glm::vec2 n2 = glm::vec2(e.y, -e.x) / len;  // outward for a counter-clockwise profile
        // Every profile edge gets its own two vertices per path point instead of sharing them with
        // the next edge; this is what keeps the profile's corners sharp.
        const auto first = std::uint32_t(m.positions.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            const glm::vec3 right = rightOf(fwd[i]);
            const glm::vec3 up = glm::cross(fwd[i], right);
            const glm::vec3 n = right * n2.x + up * n2.y;
            addVertex(m, path[i] + right * p0.x + up * p0.y, n, {profileLength, along[i]}, colour);
            addVertex(m, path[i] + right * p1.x + up * p1.y, n, {profileLength + len, along[i]}, colour);
        }
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            // Vertices lie in pairs, p0 side then p1 side, one pair per path point. For i = 1 the
            // quad uses first + 2 to first + 5.
            const auto a = first + std::uint32_t(2 * i), b = a + 1, c = a + 2, d = a + 3;
            addTriangle(m, a, b, c);
            addTriangle(m, b, d, c);
        }
        profileLength += len;
    }
    return m;
}

MeshData roadRibbon(const std::vector<glm::vec3>& rawPolyline, float width, float uvPerMetre, glm::vec4 colour) {
    MeshData m;
    const auto line = withoutRepeats(rawPolyline);
    if (line.size() < 2) {
        Log::error("meshes::roadRibbon: needs at least 2 distinct points");
        return m;
    }
    const auto fwd = tangents(line);
    float v = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Measured along the line, so the texture does not stretch where points are spaced
        // unevenly. At 0.1 per metre, 25 m of road reaches v = 2.5.
        if (i > 0) v += glm::length(line[i] - line[i - 1]) * uvPerMetre;
        const glm::vec3 right = rightOf(fwd[i]);
        const glm::vec3 up = glm::normalize(glm::cross(fwd[i], right));
        addVertex(m, line[i] - right * (width * 0.5f), up, {0.0f, v}, colour);
        addVertex(m, line[i] + right * (width * 0.5f), up, {1.0f, v}, colour);
    }
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const auto l0 = std::uint32_t(2 * i), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        addTriangle(m, l0, l1, r0);
        addTriangle(m, r0, l1, r1);
    }
    return m;
}

MeshData terrainPatch(glm::vec2 size, int cells, const std::function<float(float, float)>& height, float uvScale,
                      glm::vec4 colour) {
    MeshData m;
    cells = std::max(cells, 1);
    const glm::vec2 step = size / float(cells);
    // Half the smaller cell side, with a floor so the slopes below never divide by zero. The
    // height function is sampled this far beyond the patch edges and must accept such coordinates.
    const float e = std::max(std::min(step.x, step.y) * 0.5f, 1e-3f);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = step.x * float(i), z = step.y * float(j);
            // Normal from the height function itself, so neighbouring patches meet without a crease.
            const float dx = (height(x + e, z) - height(x - e, z)) / (2 * e);
            const float dz = (height(x, z + e) - height(x, z - e)) / (2 * e);
            addVertex(m, {x, height(x, z), z}, glm::normalize(glm::vec3(-dx, 1.0f, -dz)),
                      glm::vec2(float(i), float(j)) / float(cells) * uvScale, colour);
        }
    }
    const auto row = std::uint32_t(cells + 1);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Each row holds cells + 1 vertices. With 2 cells a row has 3, so the quad at i = 1, j
            // = 1 uses vertices 4, 5, 7 and 8.
            const auto p00 = std::uint32_t(j) * row + std::uint32_t(i), p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            addTriangle(m, p00, p01, p10);
            addTriangle(m, p10, p01, p11);
        }
    }
    return m;
}

}  // namespace engine::meshes
