/*
 * Operations on indexed triangle meshes: filling in attributes, merging, bounding, simplifying and
 * checking. Merging relies on completeAttributes, which in turn calls computeNormals when normals
 * do not match the positions. Simplifying works in two passes, first mapping every old vertex to a
 * merged one and then rewriting the triangles through that map. The functions keep no state
 * between calls.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace engine {

void completeAttributes(MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    // Normals of the wrong count are recomputed as a whole, whereas uvs and colours keep the
    // entries they have and are padded or cut to length.
    if (mesh.normals.size() != n) computeNormals(mesh);
    if (mesh.uvs.size() != n) mesh.uvs.resize(n, glm::vec2(0.0f));
    if (mesh.colours.size() != n) mesh.colours.resize(n, glm::vec4(1.0f));
}

void computeNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // large triangles weigh more in the sum. Vertices that no triangle uses, or whose sum
        // cancels out, end up pointing along +y.
        const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (auto& n : mesh.normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

void appendMesh(MeshData& into, const MeshData& part, const glm::mat4& transform) {
    // Must come before the loop: appending to a shorter attribute array would pair the new values
    // with the wrong vertices.
    completeAttributes(into);
    // Taken before any vertex is added, so it is the offset of the part's first vertex.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const std::size_t n = part.positions.size();
    into.positions.reserve(into.positions.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        into.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1.0f)));
        const glm::vec3 normal = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(normal);
        into.normals.push_back(len > 1e-12f ? normal / len : glm::vec3(0, 1, 0));
        into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
        into.colours.push_back(i < part.colours.size() ? part.colours[i] : glm::vec4(1.0f));
    }
    // A mirroring transform flips the winding; keep faces pointing outwards.
    const bool flip = glm::determinant(glm::mat3(transform)) < 0.0f;
    into.indices.reserve(into.indices.size() + part.indices.size());
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        into.indices.push_back(base + part.indices[i]);
        // With base 10, triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
        into.indices.push_back(base + part.indices[flip ? i + 2 : i + 1]);
        into.indices.push_back(base + part.indices[flip ? i + 1 : i + 2]);
    }
}

Bounds computeBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    glm::vec3 lo = mesh.positions.front(), hi = lo;
    for (const auto& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Bounds b;
    b.centre = (lo + hi) * 0.5f;
    // The distance to the furthest vertex from the box centre, which can be less than the box's
    // half diagonal. A cube of side 2 gives about 1.73.
    for (const auto& p : mesh.positions) b.radius = std::max(b.radius, glm::length(p - b.centre));
    return b;
}

namespace {

// Grid point, then normal, uv and colour, each rounded finely enough that no one sees the merge.
using ClusterKey = std::array<std::int32_t, 7>;

// Mixes in the seven words one after another, so their order counts. The last step folds high bits
// into the low ones.
struct ClusterKeyHash {
    std::size_t operator()(const ClusterKey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        for (std::int32_t v : k) h = (h ^ std::uint32_t(v)) * 1099511628211ull;
        return std::size_t(h ^ (h >> 29));
    }
};

// Squeezes four components into one word, a byte each, the first in the top byte. For normals (16
// steps, bias 128) -1, 0 and 1 become 112, 128 and 144; for colours (64 steps) 1.0 becomes 64 and
// values near 4 or above all share 255.
std::int32_t packed(glm::vec4 v, float steps, float bias) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out = out << 8 | std::uint32_t(std::clamp(std::lround(v[i] * steps + bias), 0l, 255l));
    return std::int32_t(out);
}

}  // namespace

MeshData clusteredCopy(const MeshData& mesh, float cell) {
    MeshData out;
    // Written as a negation so that a NaN cell also returns the mesh unchanged.
    if (mesh.positions.empty() || !(cell > 0.0f)) return mesh;
    std::unordered_map<ClusterKey, std::uint32_t, ClusterKeyHash> clusters;
    clusters.reserve(mesh.positions.size());
    std::vector<std::uint32_t> remap(mesh.positions.size());
    std::vector<glm::ivec3> grid(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 g = glm::round(mesh.positions[i] / cell);
        grid[i] = glm::ivec3(g);
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < mesh.colours.size() ? mesh.colours[i] : glm::vec4(1.0f);
        const ClusterKey key{grid[i].x, grid[i].y, grid[i].z, packed(glm::vec4(n, 0.0f), 16.0f, 128.0f),
                             std::int32_t(std::lround(uv.x * 1024.0f)), std::int32_t(std::lround(uv.y * 1024.0f)),
                             packed(c, 64.0f, 0.0f)};
        // The current vertex count is the index a new cluster's vertex will get. Later vertices
        // with the same key reuse it, and the first one's exact normal, uv and colour are kept.
        auto [it, added] = clusters.try_emplace(key, std::uint32_t(out.positions.size()));
        if (added) {
            // With cell 2, a coordinate of 3.2 rounds to grid step 2 and lands on 4.
            out.positions.push_back(g * cell);
            if (!mesh.normals.empty()) out.normals.push_back(mesh.normals[i]);
            if (!mesh.uvs.empty()) out.uvs.push_back(mesh.uvs[i]);
            if (!mesh.colours.empty()) out.colours.push_back(mesh.colours[i]);
        }
        remap[i] = it->second;
    }
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Two corners on one grid point: the triangle has no area left.
        if (grid[a] == grid[b] || grid[b] == grid[c] || grid[a] == grid[c]) continue;
        out.indices.insert(out.indices.end(), {remap[a], remap[b], remap[c]});
    }
    return out;
}

// Empty attribute arrays pass, and so does a mesh with no indices.
bool isValid(const MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    if (mesh.indices.size() % 3 != 0) return false;
    if (!mesh.normals.empty() && mesh.normals.size() != n) return false;
    if (!mesh.uvs.empty() && mesh.uvs.size() != n) return false;
    if (!mesh.colours.empty() && mesh.colours.size() != n) return false;
    return std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](std::uint32_t i) { return i < n; });
}

}  // namespace engine
