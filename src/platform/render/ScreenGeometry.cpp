#include "platform/render/ScreenGeometry.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

struct Corner {
    glm::vec2 position, uv;
};

// A triangle's 3 corners plus at most one more per side of the clip rectangle.
struct Polygon {
    Corner corners[7];
    int count = 0;
};

// The part of `in` on the inner side of `edge` along `axis` (at or above it when `keepAbove`);
// uvs follow linearly, as the rasterizer interpolates them across the triangle.
Polygon clipAgainst(const Polygon& in, int axis, float edge, bool keepAbove) {
    Polygon out;
    const auto inside = [&](const Corner& c) { return keepAbove ? c.position[axis] >= edge : c.position[axis] <= edge; };
    for (int i = 0; i < in.count; ++i) {
        const Corner& a = in.corners[i];
        const Corner& b = in.corners[(i + 1) % in.count];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) out.corners[out.count++] = a;
        if (aIn != bIn) {
            const float t = (edge - a.position[axis]) / (b.position[axis] - a.position[axis]);
            out.corners[out.count++] = {glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t)};
        }
    }
    return out;
}

void emitFan(const Polygon& p, const glm::vec4& colour, ScreenGeometry& out) {
    if (p.count < 3) return;
    const auto base = std::uint32_t(out.vertices.size());
    for (int i = 0; i < p.count; ++i) out.vertices.push_back({p.corners[i].position, p.corners[i].uv, colour});
    for (std::uint32_t i = 1; i + 1 < std::uint32_t(p.count); ++i) out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    out.ranges.back().indexCount += std::uint32_t(p.count - 2) * 3;
}

// The quad as its two triangles, cut to the clip rectangle (x0, y0, x1, y1) here rather than
// per pixel: a masked panel, such as the map behind its frame, then costs only the pixels that show.
void emitQuad(const Corner (&c)[4], const glm::vec4& colour, const glm::vec4& clip, ScreenGeometry& out) {
    glm::vec2 lo = c[0].position, hi = c[0].position;
    for (const Corner& k : c) {
        lo = glm::min(lo, k.position);
        hi = glm::max(hi, k.position);
    }
    if (hi.x <= clip.x || hi.y <= clip.y || lo.x >= clip.z || lo.y >= clip.w) return;  // nothing shows
    if (lo.x >= clip.x && lo.y >= clip.y && hi.x <= clip.z && hi.y <= clip.w) {
        const auto base = std::uint32_t(out.vertices.size());
        for (const Corner& k : c) out.vertices.push_back({k.position, k.uv, colour});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        out.ranges.back().indexCount += 6;
        return;
    }
    for (const auto& tri : {glm::ivec3(0, 1, 2), glm::ivec3(0, 2, 3)}) {
        Polygon p;
        p.count = 3;
        for (int k = 0; k < 3; ++k) p.corners[k] = c[tri[k]];
        p = clipAgainst(p, 0, clip.x, true);
        p = clipAgainst(p, 0, clip.z, false);
        p = clipAgainst(p, 1, clip.y, true);
        p = clipAgainst(p, 1, clip.w, false);
        emitFan(p, colour, out);
    }
}

// A visible quad waiting for its run: its corners and what of it can show.
struct Placed {
    Corner corners[4];
    glm::vec4 colour, clip;
    glm::vec2 lo, hi;
};

struct Run {
    TextureHandle texture;
    glm::vec2 lo, hi;  // around all its quads
    std::vector<std::uint32_t> quads;
};

// Open intervals: quads that only touch share no pixel centre.
bool overlaps(glm::vec2 alo, glm::vec2 ahi, glm::vec2 blo, glm::vec2 bhi) {
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}

// Whether a quad drawn after all of `runs` may instead join runs[r]: only if nothing drawn in a
// later run covers any of its pixels, so every pixel still blends its quads in submission order.
bool mayJoin(const std::vector<Run>& runs, std::size_t r, std::size_t used, const std::vector<Placed>& placed,
             glm::vec2 lo, glm::vec2 hi) {
    for (std::size_t k = r + 1; k < used; ++k) {
        if (!overlaps(runs[k].lo, runs[k].hi, lo, hi)) continue;
        for (std::uint32_t m : runs[k].quads)
            if (overlaps(placed[m].lo, placed[m].hi, lo, hi)) return false;
    }
    return true;
}

}  // namespace

void buildScreenGeometry(const ScreenBatch& batch, glm::ivec2 px, ScreenGeometry& out) {
    out.vertices.clear();
    out.indices.clear();
    out.ranges.clear();
    // Reused from frame to frame, so a steady HUD allocates nothing.
    thread_local std::vector<Placed> placed;
    thread_local std::vector<Run> runs;
    placed.clear();
    std::size_t used = 0;
    const glm::vec4 noClip(0.0f, 0.0f, float(px.x), float(px.y));
    for (const ScreenQuad& q : batch.quads()) {
        if (q.rect.z <= 0.0f || q.rect.w <= 0.0f) continue;
        if (q.colour.a <= 0.0f) continue;  // blends to nothing
        glm::vec4 clip = noClip;
        if (q.clip.z > 0.0f && q.clip.w > 0.0f) clip = {q.clip.x, q.clip.y, q.clip.x + q.clip.z, q.clip.y + q.clip.w};
        if (clip.z <= clip.x || clip.w <= clip.y) continue;  // clipped away entirely
        Placed p;
        p.colour = q.colour;
        p.clip = clip;
        if (q.freeCorners) {
            for (int k = 0; k < 4; ++k) p.corners[k] = {q.corners[k], q.cornerUvs[k]};
        } else {
            const glm::vec2 pivot(q.rect.x + q.rect.z * q.pivot.x, q.rect.y + q.rect.w * q.pivot.y);
            const float a = glm::radians(q.rotationDegrees), c = std::cos(a), s = std::sin(a);
            const glm::vec2 at[4] = {{q.rect.x, q.rect.y}, {q.rect.x + q.rect.z, q.rect.y},
                                     {q.rect.x + q.rect.z, q.rect.y + q.rect.w}, {q.rect.x, q.rect.y + q.rect.w}};
            // uv runs from the image's bottom left, so the quad's top edge takes the rectangle's top.
            const float u0 = q.uvRect.x, u1 = q.uvRect.x + q.uvRect.z, v0 = q.uvRect.y, v1 = q.uvRect.y + q.uvRect.w;
            const glm::vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            for (int k = 0; k < 4; ++k) {
                const glm::vec2 d = at[k] - pivot;
                // y grows downwards, so this turns clockwise on screen.
                p.corners[k] = {pivot + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c), uvs[k]};
            }
        }
        p.lo = p.hi = p.corners[0].position;
        for (const Corner& k : p.corners) {
            p.lo = glm::min(p.lo, k.position);
            p.hi = glm::max(p.hi, k.position);
        }
        p.lo = glm::max(p.lo, glm::vec2(clip.x, clip.y));
        p.hi = glm::min(p.hi, glm::vec2(clip.z, clip.w));
        if (p.hi.x <= p.lo.x || p.hi.y <= p.lo.y) continue;  // nothing shows

        // Join the last run of this texture when the runs after it leave the quad's pixels alone:
        // a panel and its label, then the next panel and label, become one run of panels and one
        // of labels instead of a draw each.
        std::size_t r = used;
        while (r > 0 && !(runs[r - 1].texture == q.texture)) --r;
        if (r == 0 || !mayJoin(runs, r - 1, used, placed, p.lo, p.hi)) {
            if (used == runs.size()) runs.emplace_back();
            Run& fresh = runs[used++];
            fresh.texture = q.texture;
            fresh.lo = p.lo;
            fresh.hi = p.hi;
            fresh.quads.clear();
            r = used;
        }
        Run& run = runs[r - 1];
        run.lo = glm::min(run.lo, p.lo);
        run.hi = glm::max(run.hi, p.hi);
        run.quads.push_back(std::uint32_t(placed.size()));
        placed.push_back(p);
    }
    for (std::size_t r = 0; r < used; ++r) {
        out.ranges.push_back({runs[r].texture, std::uint32_t(out.indices.size()), 0});
        for (std::uint32_t m : runs[r].quads) emitQuad(placed[m].corners, placed[m].colour, placed[m].clip, out);
    }
    // A run whose quads were all clipped away draws nothing.
    std::erase_if(out.ranges, [](const QuadRange& r) { return r.indexCount == 0; });
}

}  // namespace engine
