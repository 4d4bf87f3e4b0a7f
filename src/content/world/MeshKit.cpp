/*
 * Appends coloured, flat-shaded shapes to a caller's mesh and measures or shifts polylines. Boxes,
 * prisms, flat quads and trees all end in quad or tri, which transform the corners and push one
 * position, normal, uv and colour per corner, so those arrays grow in step. Nothing is cleared
 * first, so many props can share one mesh. The path functions keep no state and work on a plain
 * list of points.
 */
#include "content/world/MeshKit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include "shared/MathConstants.h"

namespace worldcontent::kit {

using engine::MeshData;

namespace {

using shared::kPi;

// Corners must lie in one plane and run counter-clockwise seen from the front, because the normal
// comes from the first three. It is taken after the transform, so an uneven scale in `at` still
// gives a true perpendicular.
void quad(MeshData& m, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 pa = glm::vec3(at * glm::vec4(a, 1)), pb = glm::vec3(at * glm::vec4(b, 1)),
                    pc = glm::vec3(at * glm::vec4(c, 1)), pd = glm::vec3(at * glm::vec4(d, 1));
    glm::vec3 n = glm::cross(pb - pa, pc - pa);
    const float len = glm::length(n);
    // A face with no area has no direction; the upward fallback avoids a division by zero and NaN
    // normals.
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    for (const glm::vec3& p : {pa, pb, pc, pd}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back({0.04f, 0.04f});
        m.colours.push_back(colour);
    }
    // Indices start at the vertex count from before the push: with 8 vertices present, the
    // triangles are 8, 9, 10 and 8, 10, 11.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void tri(MeshData& m, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 pa = glm::vec3(at * glm::vec4(a, 1)), pb = glm::vec3(at * glm::vec4(b, 1)),
                    pc = glm::vec3(at * glm::vec4(c, 1));
    glm::vec3 n = glm::cross(pb - pa, pc - pa);
    const float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    for (const glm::vec3& p : {pa, pb, pc}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back({0.04f, 0.04f});
        m.colours.push_back(colour);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

// Scale applies first, then yaw, then translation, so scaling follows the shape's own axes and
// leaves the position alone.
glm::mat4 place(glm::vec3 position, float yawDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

void box(MeshData& m, const glm::mat4& at, glm::vec3 s, glm::vec4 c, bool bottom) {
    const float x = s.x * 0.5f, z = s.z * 0.5f, h = s.y;
    const glm::vec4 side = glm::vec4(glm::vec3(c) * 0.92f, c.a);
    quad(m, at, {-x, h, -z}, {-x, h, z}, {x, h, z}, {x, h, -z}, c);            // top
    quad(m, at, {-x, 0, -z}, {-x, h, -z}, {x, h, -z}, {x, 0, -z}, side);       // -z
    quad(m, at, {x, 0, z}, {x, h, z}, {-x, h, z}, {-x, 0, z}, side);           // +z
    quad(m, at, {x, 0, -z}, {x, h, -z}, {x, h, z}, {x, 0, z}, side);           // +x
    quad(m, at, {-x, 0, z}, {-x, h, z}, {-x, h, -z}, {-x, 0, -z}, side);       // -x
    if (bottom) quad(m, at, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, c);
}

void prism(MeshData& m, const glm::mat4& at, float r, float rTop, float height, int sides, glm::vec4 c, bool topCap) {
    for (int k = 0; k < sides; ++k) {
        // Angles run from +z towards +x, which makes b0, b1, t1 wind outwards. The last side ends
        // at a full turn and closes on the first.
        const float a0 = 2.0f * kPi * k / sides, a1 = 2.0f * kPi * (k + 1) / sides;
        const glm::vec3 b0(std::sin(a0) * r, 0, std::cos(a0) * r), b1(std::sin(a1) * r, 0, std::cos(a1) * r);
        const glm::vec3 t0(std::sin(a0) * rTop, height, std::cos(a0) * rTop),
            t1(std::sin(a1) * rTop, height, std::cos(a1) * rTop);
        if (rTop <= 0.0f)
            tri(m, at, b0, b1, {0, height, 0}, c);
        else
            quad(m, at, b0, b1, t1, t0, c);
        if (topCap && rTop > 0.0f) tri(m, at, {0, height, 0}, t0, t1, c);
    }
}

void flatQuad(MeshData& m, const glm::mat4& at, glm::vec2 s, glm::vec4 c, bool up) {
    const float x = s.x * 0.5f, z = s.y * 0.5f;
    if (up)
        quad(m, at, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, c);
    else
        quad(m, at, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, c);
}

// `from` is the vertex count noted before a prop was added, so earlier vertices keep their uv.
void setUv(MeshData& m, std::size_t from, glm::vec2 uv) {
    for (std::size_t i = from; i < m.uvs.size(); ++i) m.uvs[i] = uv;
}

void tree(MeshData& m, glm::vec3 at, float height, int kind, std::uint32_t seed) {
    const float yaw = unit(seed) * 360.0f;
    const glm::mat4 t = place(at, yaw);
    const float tint = 0.85f + 0.3f * unit(seed >> 7);
    const glm::vec4 bark{0.33f, 0.24f, 0.16f, 1.0f};
    if (kind == 0) {  // conifer: trunk and two stacked cones
        const glm::vec4 needles{0.12f * tint, 0.3f * tint, 0.14f * tint, 1.0f};
        prism(m, t, 0.25f, 0.2f, height * 0.25f, 3, bark, false);
        // The cones overlap so no gap shows between them: in a 10 m tree the lower spans 1.8 to
        // 7.3 m and the upper 4.8 to 10 m.
        prism(m, place(at + glm::vec3(0, height * 0.18f, 0), yaw), height * 0.24f, 0.0f, height * 0.55f, 6, needles);
        prism(m, place(at + glm::vec3(0, height * 0.48f, 0), yaw + 30.0f), height * 0.17f, 0.0f, height * 0.52f, 5,
              needles * glm::vec4(1.1f, 1.1f, 1.1f, 1.0f));
    } else if (kind == 1) {  // broadleaf: trunk and a faceted crown
        const glm::vec4 leaves{0.22f * tint, 0.4f * tint, 0.13f * tint, 1.0f};
        prism(m, t, 0.3f, 0.22f, height * 0.4f, 3, bark, false);
        const float r = height * 0.33f;
        // The crown widens to r, then a cone closes it; equal yaw, sides and radius make the two
        // rims meet. For 10 m, r is 3.3 and the crown starts at 3 m, is widest at 5.31 m and ends
        // at 8.61 m.
        prism(m, place(at + glm::vec3(0, height * 0.3f, 0), yaw), r * 0.6f, r, r * 0.7f, 6, leaves, false);
        prism(m, place(at + glm::vec3(0, height * 0.3f + r * 0.7f, 0), yaw), r, 0.0f, r * 1.0f, 6,
              leaves * glm::vec4(1.15f, 1.15f, 1.1f, 1.0f));
    } else {  // poplar: slim tall crown
        const glm::vec4 leaves{0.2f * tint, 0.36f * tint, 0.12f * tint, 1.0f};
        prism(m, t, 0.2f, 0.15f, height * 0.2f, 3, bark, false);
        prism(m, place(at + glm::vec3(0, height * 0.12f, 0), yaw), height * 0.1f, height * 0.12f, height * 0.4f, 5,
              leaves, false);
        prism(m, place(at + glm::vec3(0, height * 0.52f, 0), yaw), height * 0.12f, 0.0f, height * 0.48f, 5, leaves);
    }
}

// A float holds the low 24 bits exactly, and both ends can occur: 0xffffff gives exactly 1.
float unit(std::uint32_t h) { return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff); }

std::vector<glm::vec3> offsetPath(const std::vector<glm::vec3>& path, float right) {
    std::vector<glm::vec3> out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const glm::vec3 a = path[i > 0 ? i - 1 : i], b = path[i + 1 < path.size() ? i + 1 : i];
        glm::vec3 d = b - a;
        d.y = 0;
        d = glm::length(d) > 0 ? glm::normalize(d) : glm::vec3(0, 0, 1);
        // Heading +z shifts towards +x, and height is kept. Each point moves by exactly `right`,
        // so at a right-angled corner between equal segments an offset of 2 ends only 1.41 from
        // either segment's line.
        out.push_back(path[i] + glm::vec3(d.z, 0, -d.x) * right);
    }
    return out;
}

std::vector<glm::vec3> reversed(std::vector<glm::vec3> path) {
    std::reverse(path.begin(), path.end());
    return path;
}

float pathLength(const std::vector<glm::vec3>& path) {
    float s = 0;
    for (std::size_t i = 1; i < path.size(); ++i) s += glm::length(path[i] - path[i - 1]);
    return s;
}

void alongPath(const std::vector<glm::vec3>& path, float s, glm::vec3& point, glm::vec3& dir) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float len = glm::length(path[i] - path[i - 1]);
        // The last segment takes whatever distance is left and is clamped to its end. With
        // segments of 10 and 5, s = 12 lands 2 into the second and s = 20 stops at the final
        // point.
        if (s <= len || i + 1 == path.size()) {
            dir = len > 0 ? (path[i] - path[i - 1]) / len : glm::vec3(0, 0, 1);
            point = path[i - 1] + dir * std::min(s, len);
            return;
        }
        s -= len;
    }
    point = path.empty() ? glm::vec3(0) : path.front();
    dir = {0, 0, 1};
}

float distanceToPath(const std::vector<glm::vec3>& path, glm::vec2 p) {
    float best = 1e9f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const glm::vec2 a(path[i - 1].x, path[i - 1].z), b(path[i].x, path[i].z);
        const glm::vec2 ab = b - a;
        // Clamping keeps the nearest point on the segment. From (0,0) to (10,0), p = (13,4) gives
        // t = 1.3, cut to 1, and a distance of 5. A repeated point uses t = 0 instead of dividing
        // by zero.
        const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

}  // namespace worldcontent::kit
