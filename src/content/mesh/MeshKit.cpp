/*
 * Generates vertex-coloured geometry for scenery and vehicles by appending triangles to a
 * MeshData. The shapes end in quad or tri, which add fresh vertices and take the normal from the
 * winding, so corner order decides which way a face looks. Free functions place props through a
 * matrix, whereas MeshKit places parts by their centre in its own mesh. Trees and plantOn share a
 * convention: a trunk comes first, is coloured exactly kBark and begins kFooting below the foot.
 * The path helpers work on polylines and need no mesh.
 */
#include "content/mesh/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include "shared/MathConstants.h"

namespace content::mesh {

using engine::MeshData;

namespace {

using shared::kPi;

// Each vertex made here starts with this uv; setUv replaces it afterwards where a part needs
// another.
constexpr glm::vec2 kPlainUv{0.04f, 0.04f};
// A trunk starts this far below its foot: on a slope it still meets the ground all round.
constexpr float kFooting = 1.0f;

glm::vec3 apply(const glm::mat4& at, glm::vec3 p) { return glm::vec3(at * glm::vec4(p, 1)); }

// The normal follows the order of the corners: (0,0,0), (0,0,1), (1,0,1) faces +y. A triangle
// without area has no direction and gets +y instead of a division by zero.
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 0 ? n / len : glm::vec3(0, 1, 0);
}

// Corners go round the outline and should lie in one plane, since the normal comes from the first
// three. It is taken after the transform, so uneven scaling needs no separate normal matrix. With
// 8 vertices present, the new triangles are 8, 9, 10 and 8, 10, 11.
void quad(MeshData& m, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 pa = apply(at, a), pb = apply(at, b), pc = apply(at, c), pd = apply(at, d);
    const glm::vec3 n = faceNormal(pa, pb, pc);
    for (const glm::vec3& p : {pa, pb, pc, pd}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(kPlainUv);
        m.colours.push_back(colour);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void tri(MeshData& m, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 pa = apply(at, a), pb = apply(at, b), pc = apply(at, c);
    const glm::vec3 n = faceNormal(pa, pb, pc);
    for (const glm::vec3& p : {pa, pb, pc}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(kPlainUv);
        m.colours.push_back(colour);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A triangle turned to face `outward`; degenerate ones are dropped.
void outwardTri(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 colour) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // Two equal corners, or three in a line, end here, before faceNormal would give them its
    // fallback normal.
    if (glm::length(n) < 1e-9f) return;
    // Swapping two corners reverses the winding, and with it the normal that tri works out.
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    tri(m, glm::mat4(1.0f), a, b, c, colour);
}

// Six-sided box on y = 0 of its frame; the sides may be shaded apart from the top.
void boxFaces(MeshData& m, const glm::mat4& at, glm::vec3 s, glm::vec4 top, glm::vec4 side, bool bottom) {
    // The corner orders below face outward only for positive sizes; one negative size would turn
    // the box inside out.
    const float x = s.x * 0.5f, z = s.z * 0.5f, h = s.y;
    quad(m, at, {-x, h, -z}, {-x, h, z}, {x, h, z}, {x, h, -z}, top);
    quad(m, at, {-x, 0, -z}, {-x, h, -z}, {x, h, -z}, {x, 0, -z}, side);  // -z
    quad(m, at, {x, 0, z}, {x, h, z}, {-x, h, z}, {-x, 0, z}, side);      // +z
    quad(m, at, {x, 0, -z}, {x, h, -z}, {x, h, z}, {x, 0, z}, side);      // +x
    quad(m, at, {-x, 0, z}, {-x, h, z}, {-x, h, -z}, {-x, 0, -z}, side);  // -x
    if (bottom) quad(m, at, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, top);
}

// Upright prism on y = 0 of its frame. Smooth sides share a normal per corner (round tyres);
// flat sides keep one per face (faceted props).
void prismFaces(MeshData& m, const glm::mat4& at, float r, float rTop, float height, int sides, glm::vec4 c,
                bool topCap, bool bottomCap, bool smooth) {
    // Fewer than three sides would enclose nothing, so the count is raised to three.
    sides = std::max(sides, 3);
    // Corner 0 lies on +z and the angle grows toward +x: with four sides, corner 1 is on +x.
    // Corner `sides` comes round to corner 0 again, so the last face closes the ring.
    auto corner = [&](int k, float radius, float y) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        return glm::vec3(std::sin(a) * radius, y, std::cos(a) * radius);
    };
    // Normals need the inverse transpose to stay square to the surface under uneven scaling. The
    // matrix must be invertible, so no axis may be scaled to zero.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(at)));
    for (int k = 0; k < sides; ++k) {
        const glm::vec3 b0 = corner(k, r, 0), b1 = corner(k + 1, r, 0);
        const glm::vec3 t0 = corner(k, rTop, height), t1 = corner(k + 1, rTop, height);
        // A cone's side ends in one point, so a single triangle does; a quad would add one without
        // area. Cones keep flat normals even when smooth is set.
        if (rTop <= 0.0f) {
            tri(m, at, b0, b1, {0, height, 0}, c);
        } else {
            // Noted before quad appends its four vertices, so base + i below is this face's corner
            // i.
            const auto base = static_cast<std::uint32_t>(m.positions.size());
            quad(m, at, b0, b1, t1, t0, c);
            if (smooth) {
                // Tips the normal upward when the top is narrower: radii 1 and 0.5 over height 1
                // give 0.5, a cylinder gives 0. The lower bound on height prevents a division by
                // zero.
                const float slope = (r - rTop) / std::max(height, 1e-6f);
                // Must match the corner order given to quad: bottom k, bottom k + 1, top k + 1,
                // top k.
                const int around[4] = {k, k + 1, k + 1, k};
                for (int i = 0; i < 4; ++i) {
                    const glm::vec3 radial = corner(around[i], 1.0f, 0.0f);
                    m.normals[base + i] = glm::normalize(turn * glm::vec3(radial.x, slope, radial.z));
                }
            }
        }
        if (topCap && rTop > 0.0f) tri(m, at, {0, height, 0}, t0, t1, c);
        // Runs b1 to b0, the reverse of the top cap, so that it faces down.
        if (bottomCap && r > 0.0f) tri(m, at, {0, 0, 0}, b1, b0, c);
    }
}

}  // namespace

// A point is scaled first, then turned, then moved, so the position is not affected by the scale.
// A yaw of 90 degrees turns +z to +x.
glm::mat4 place(glm::vec3 position, float yawDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

void box(MeshData& m, const glm::mat4& at, glm::vec3 s, glm::vec4 c, bool bottom) {
    // Sides get 92% of the top's colour, which keeps the edges readable; alpha is unchanged.
    boxFaces(m, at, s, c, glm::vec4(glm::vec3(c) * 0.92f, c.a), bottom);
}

// Flat-sided and open at the bottom. topCap has no effect on a cone.
void prism(MeshData& m, const glm::mat4& at, float r, float rTop, float height, int sides, glm::vec4 c, bool topCap) {
    prismFaces(m, at, r, rTop, height, sides, c, topCap, false, false);
}

void flatQuad(MeshData& m, const glm::mat4& at, glm::vec2 s, glm::vec4 c, bool up) {
    // The second size value is the extent along z. The two corner orders below are each other's
    // reverse, which is what turns the face up or down.
    const float x = s.x * 0.5f, z = s.y * 0.5f;
    if (up)
        quad(m, at, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, c);
    else
        quad(m, at, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, c);
}

// Take `from` as the vertex count before adding a part, and only that part is changed.
void setUv(MeshData& m, std::size_t from, glm::vec2 uv) {
    for (std::size_t i = from; i < m.uvs.size(); ++i) m.uvs[i] = uv;
}

// Each kind must add its trunk first and in exactly kBark, with no foliage in that colour, or
// plantOn cannot tell where a tree begins. Any kind other than 0 and 1 gives a poplar.
void tree(MeshData& m, glm::vec3 at, float height, int kind, std::uint32_t seed) {
    const float yaw = unit(seed) * 360.0f;
    // The trunk's frame is sunk by kFooting and each trunk is made longer by the same amount, so
    // its top stays where the height puts it.
    const glm::mat4 t = place(at - glm::vec3(0, kFooting, 0), yaw);
    // Varies the foliage between 0.85 and 1.15 of its base colour, using shifted seed bits so that
    // it does not simply follow the yaw.
    const float tint = 0.85f + 0.3f * unit(seed >> 7);
    const glm::vec4 bark = kBark;
    if (kind == 0) {  // conifer: trunk and two stacked cones
        const glm::vec4 needles{0.12f * tint, 0.3f * tint, 0.14f * tint, 1.0f};
        prism(m, t, 0.25f, 0.2f, height * 0.25f + kFooting, 3, bark, false);
        // For height 10 this cone spans 1.8 to 7.3 m and the next 4.8 to 10 m. They overlap, and
        // the trunk's open top at 2.5 m is hidden inside the lower one.
        prism(m, place(at + glm::vec3(0, height * 0.18f, 0), yaw), height * 0.24f, 0.0f, height * 0.55f, 6, needles);
        prism(m, place(at + glm::vec3(0, height * 0.48f, 0), yaw + 30.0f), height * 0.17f, 0.0f, height * 0.52f, 5,
              needles * glm::vec4(1.1f, 1.1f, 1.1f, 1.0f));
    } else if (kind == 1) {  // broadleaf: trunk and a faceted crown
        const glm::vec4 leaves{0.22f * tint, 0.4f * tint, 0.13f * tint, 1.0f};
        prism(m, t, 0.3f, 0.22f, height * 0.4f + kFooting, 3, bark, false);
        const float r = height * 0.33f;
        // The crown widens up to radius r, where the cone above starts with the same radius, so no
        // cap is needed between them.
        prism(m, place(at + glm::vec3(0, height * 0.3f, 0), yaw), r * 0.6f, r, r * 0.7f, 6, leaves, false);
        prism(m, place(at + glm::vec3(0, height * 0.3f + r * 0.7f, 0), yaw), r, 0.0f, r * 1.0f, 6,
              leaves * glm::vec4(1.15f, 1.15f, 1.1f, 1.0f));
    } else {  // poplar: slim tall crown
        const glm::vec4 leaves{0.2f * tint, 0.36f * tint, 0.12f * tint, 1.0f};
        prism(m, t, 0.2f, 0.15f, height * 0.2f + kFooting, 3, bark, false);
        prism(m, place(at + glm::vec3(0, height * 0.12f, 0), yaw), height * 0.1f, height * 0.12f, height * 0.4f, 5,
              leaves, false);
        prism(m, place(at + glm::vec3(0, height * 0.52f, 0), yaw), height * 0.12f, 0.0f, height * 0.48f, 5, leaves);
    }
}

// Tries each triangle seen from above and keeps the highest hit; the point's y holds the scene's
// z. Cost grows with the triangle count. For a (0,0,0), b (10,5,0), c (0,0,10) and the point (4,
// 2), u is 0.4 and v is 0.2, so the height is 0.4 * 5 = 2.
std::optional<float> surfaceHeight(const MeshData& ground, glm::vec2 p) {
    std::optional<float> best;
    for (std::size_t t = 0; t + 2 < ground.indices.size(); t += 3) {
        const glm::vec3 a = ground.positions[ground.indices[t]], b = ground.positions[ground.indices[t + 1]],
                        c = ground.positions[ground.indices[t + 2]];
        const glm::vec2 e0(b.x - a.x, b.z - a.z), e1(c.x - a.x, c.z - a.z), q(p.x - a.x, p.y - a.z);
        const float den = e0.x * e1.y - e1.x * e0.y;
        // Triangles that are upright or have no area cover nothing from above, and dividing by den
        // would fail.
        if (std::fabs(den) < 1e-8f) continue;
        const float u = (q.x * e1.y - e1.x * q.y) / den, v = (e0.x * q.y - q.x * e0.y) / den;
        // The small tolerance keeps a point on a shared edge from slipping between both triangles.
        if (u < -1e-4f || v < -1e-4f || u + v > 1.0f + 1e-4f) continue;
        const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
        if (!best || y > *best) best = y;
    }
    return best;
}

void plantOn(MeshData& trees, const MeshData& ground) {
    const std::size_t n = trees.positions.size();
    // Exact comparison works because tree copies kBark unchanged. The bound check makes it false
    // at the end, which stops the loops.
    auto bark = [&](std::size_t i) { return i < n && trees.colours[i] == kBark; };
    // Vertices ahead of the first trunk belong to no tree and are left alone.
    std::size_t start = 0;
    while (start < n && !bark(start)) ++start;
    while (start < n) {
        // A tree runs from its trunk to the next trunk.
        std::size_t end = start;
        glm::vec2 axis(0.0f);
        float bottom = 1e9f;
        for (; bark(end); ++end) {
            axis += glm::vec2(trees.positions[end].x, trees.positions[end].z);
            bottom = std::min(bottom, trees.positions[end].y);
        }
        // The mean of the trunk's vertices is its axis, since each corner occurs equally often.
        // The run holds at least the vertex at start, so the count is not zero.
        axis /= static_cast<float>(end - start);
        while (end < n && !bark(end)) ++end;
        // Where no ground lies under the trunk, the tree keeps its height.
        if (const auto y = surfaceHeight(ground, axis)) {
            // The foot is kFooting above the lowest trunk vertex. A bottom at 4 puts the foot at
            // 5, so ground at 6.5 lifts the tree by 1.5.
            const float lift = *y - (bottom + kFooting);
            for (std::size_t i = start; i < end; ++i) trees.positions[i].y += lift;
        }
        start = end;
    }
}

// Uses the low 24 bits, which a float holds exactly; 0 gives 0 and 0xffffff gives 1, both
// included.
float unit(std::uint32_t h) { return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff); }

std::vector<glm::vec3> offsetPath(const std::vector<glm::vec3>& path, float right) {
    std::vector<glm::vec3> out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The direction at a point runs from its previous to its next neighbour, which halves the
        // turn at evenly spaced corners; an end point uses its one segment.
        const glm::vec3 a = path[i > 0 ? i - 1 : i], b = path[i + 1 < path.size() ? i + 1 : i];
        glm::vec3 d = b - a;
        d.y = 0;
        // A single point, or neighbours at the same place, has no direction, so +z is used.
        d = glm::length(d) > 0 ? glm::normalize(d) : glm::vec3(0, 0, 1);
        // Travelling along +z, a positive offset moves toward +x and a negative one toward -x.
        // Height is kept.
        out.push_back(path[i] + glm::vec3(d.z, 0, -d.x) * right);
    }
    return out;
}

std::vector<glm::vec3> reversed(std::vector<glm::vec3> path) {
    std::reverse(path.begin(), path.end());
    return path;
}

// Measures in three dimensions, so slopes count, as they do in alongPath. Fewer than two points
// give 0.
float pathLength(const std::vector<glm::vec3>& path) {
    float s = 0;
    for (std::size_t i = 1; i < path.size(); ++i) s += glm::length(path[i] - path[i - 1]);
    return s;
}

void alongPath(const std::vector<glm::vec3>& path, float s, glm::vec3& point, glm::vec3& dir) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float len = glm::length(path[i] - path[i - 1]);
        // Uses up whole segments until s falls inside one: with lengths 10 and 5, s = 12 lies 2
        // into the second. The last segment takes whatever remains, and the min below stops it at
        // the end point.
        if (s <= len || i + 1 == path.size()) {
            dir = len > 0 ? (path[i] - path[i - 1]) / len : glm::vec3(0, 0, 1);
            point = path[i - 1] + dir * std::min(s, len);
            return;
        }
        s -= len;
    }
    // Reached only with fewer than two points: a single point is returned as it is, an empty path
    // gives the origin.
    point = path.empty() ? glm::vec3(0) : path.front();
    dir = {0, 0, 1};
}

float distanceToPath(const std::vector<glm::vec3>& path, glm::vec2 p) {
    // Also the result when the path has fewer than two points, so such a path counts as far away.
    float best = 1e9f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const glm::vec2 a(path[i - 1].x, path[i - 1].z), b(path[i].x, path[i].z);
        const glm::vec2 ab = b - a;
        // Clamping keeps the nearest point on the segment; a segment of zero length is measured
        // from its start.
        const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

MeshKit& MeshKit::box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
    // span passes b - a, which is negative where its corners come in the other order; boxFaces
    // needs positive sizes.
    size = glm::abs(size);
    // boxFaces builds upward from y = 0, so the frame is set half a height below the centre.
    boxFaces(data_, glm::translate(glm::mat4(1.0f), centre - glm::vec3(0, size.y * 0.5f, 0)), size, colour, colour,
             true);
    return *this;
}

MeshKit& MeshKit::span(glm::vec3 a, glm::vec3 b, glm::vec4 colour) { return box((a + b) * 0.5f, b - a, colour); }

MeshKit& MeshKit::cylinder(glm::vec3 centre, int axis, float radius, float length, glm::vec4 colour, int segments) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), centre);
    // The prism stands along y; these turns lay it along x or z. Any other axis value leaves it
    // upright.
    if (axis == 0) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 0, 1));
    if (axis == 2) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(1, 0, 0));
    // Applied in the turned frame, so the shift runs along the cylinder's own axis and centres it.
    m = glm::translate(m, glm::vec3(0, -length * 0.5f, 0));
    prismFaces(data_, m, radius, radius, length, segments, colour, true, true, true);
    return *this;
}

MeshKit& MeshKit::sideProfile(const std::vector<glm::vec2>& zy, float x0, float x1, glm::vec4 colour) {
    // Fewer than three points enclose no area, so nothing is added.
    if (zy.size() < 3) return *this;
    glm::vec2 c(0.0f);
    for (auto p : zy) c += p;
    c /= static_cast<float>(zy.size());
    const float xm = (x0 + x1) * 0.5f;
    // The mean of the outline's points lies inside a convex shape, so directions away from it
    // point outward. That lets the outline be listed in either sense.
    const glm::vec3 centre(xm, c.y, c.x);
    auto at = [](glm::vec2 p, float x) { return glm::vec3(x, p.y, p.x); };
    for (std::size_t i = 0; i < zy.size(); ++i) {
        const glm::vec2 p = zy[i], q = zy[(i + 1) % zy.size()];
        const glm::vec3 mid = at((p + q) * 0.5f, xm);
        const glm::vec3 out = mid - centre;
        outwardTri(data_, at(p, x0), at(q, x0), at(q, x1), out, colour);
        outwardTri(data_, at(p, x0), at(q, x1), at(p, x1), out, colour);
    }
    // Closes both ends with a fan from the first point, which fits a convex outline only; five
    // points give three triangles per end. Since x0 is taken to face -x and x1 +x, x0 must be the
    // smaller.
    for (std::size_t i = 1; i + 1 < zy.size(); ++i) {
        outwardTri(data_, at(zy[0], x0), at(zy[i], x0), at(zy[i + 1], x0), {-1, 0, 0}, colour);
        outwardTri(data_, at(zy[0], x1), at(zy[i], x1), at(zy[i + 1], x1), {1, 0, 0}, colour);
    }
    return *this;
}

MeshKit& MeshKit::panel(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec4 colour) {
    // The pane faces u cross v, so +x and +y give +z, and swapping u and v turns it round. As half
    // extents, they make a pane twice as long each way.
    const glm::vec3 n = glm::cross(u, v);
    outwardTri(data_, centre - u - v, centre + u - v, centre + u + v, n, colour);
    outwardTri(data_, centre - u - v, centre + u + v, centre - u + v, n, colour);
    return *this;
}

MeshKit& MeshKit::mirrorX(std::size_t from) {
    // Fixed before anything is appended, so the copies are not mirrored in turn.
    const std::size_t end = data_.positions.size();
    const auto offset = static_cast<std::uint32_t>(end - from);
    // Gathered apart because adding to the index list inside the loop would make it run over its
    // own output.
    std::vector<std::uint32_t> tris;
    for (std::size_t i = 0; i + 2 < data_.indices.size(); i += 3) {
        // Looking at the first index is enough as long as `from` lies between parts, since a
        // triangle's vertices are added together.
        if (data_.indices[i] < from) continue;
        // A reflection reverses the winding, so the last two indices are swapped to keep faces
        // outward. With from 8 and 12 vertices, the offset is 4 and triangle 8, 9, 10 becomes 12,
        // 14, 13.
        tris.insert(tris.end(), {data_.indices[i] + offset, data_.indices[i + 2] + offset, data_.indices[i + 1] + offset});
    }
    for (std::size_t i = from; i < end; ++i) {
        glm::vec3 p = data_.positions[i], n = data_.normals[i];
        p.x = -p.x;
        n.x = -n.x;
        data_.positions.push_back(p);
        data_.normals.push_back(n);
        data_.uvs.push_back(data_.uvs[i]);
        data_.colours.push_back(data_.colours[i]);
    }
    data_.indices.insert(data_.indices.end(), tris.begin(), tris.end());
    return *this;
}

}  // namespace content::mesh
