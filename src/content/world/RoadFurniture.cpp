#include "content/world/RoadFurniture.h"

#include <algorithm>
#include <cmath>

#include "content/mesh/MeshKit.h"
#include "platform/core/Math.h"

namespace content::world {

namespace kit = content::mesh;

namespace {

constexpr float kMedianClearOfPads = 3.0f;  // the barrier ends this far before a junction square
constexpr float kRailDepth = 0.4f;          // posts and beam, outward from the rail's face

float distanceToPads(const RoadPlan& plan, glm::vec3 p) {
    if (plan.pads.empty()) return 1e9f;
    RoadPlan pads;
    pads.pads = plan.pads;
    return pads.distanceToRoad({p.x, p.z});
}

// Outward offset of a rail from the paved edge, or none where the tile carries no rails.
float railOffset(const RoadPlan& plan) {
    const bool open = plan.kind == TileKind::Straight || plan.kind == TileKind::Bend;
    if (plan.roadClass == RoadClassKind::Motorway && open) return 0.6f;
    if (plan.roadClass == RoadClassKind::Country && (plan.kind == TileKind::Bend || plan.kind == TileKind::Pass)) return 1.0f;
    return -1.0f;
}

// Largest distance of the points between a and b from the chord a-b.
float sagitta(const std::vector<glm::vec3>& path, std::size_t a, std::size_t b) {
    float worst = 0.0f;
    const glm::vec3 ab = path[b] - path[a];
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (std::size_t k = a + 1; k < b; ++k) {
        const float t = std::clamp(glm::dot(path[k] - path[a], ab) / len2, 0.0f, 1.0f);
        worst = std::max(worst, glm::length(path[k] - (path[a] + ab * t)));
    }
    return worst;
}

// Drops the points a straight line through their neighbours would pass within `tolerance` of.
std::vector<glm::vec3> simplified(const std::vector<glm::vec3>& path, float tolerance) {
    if (path.size() < 3) return path;
    std::vector<glm::vec3> out = {path.front()};
    std::size_t a = 0;
    while (a + 1 < path.size()) {
        std::size_t b = a + 1;
        while (b + 1 < path.size() && sagitta(path, a, b + 1) < tolerance) ++b;
        out.push_back(path[b]);
        a = b;
    }
    return out;
}

}  // namespace

std::vector<glm::vec3> resamplePath(const std::vector<glm::vec3>& path, float step) {
    std::vector<glm::vec3> out;
    const float len = kit::pathLength(path);
    const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int k = 0; k <= n; ++k) {
        glm::vec3 p, d;
        kit::alongPath(path, len * static_cast<float>(k) / n, p, d);
        out.push_back(p);
    }
    return out;
}

std::vector<BarrierRun> medianRuns(const RoadPlan& plan) {
    std::vector<BarrierRun> out;
    if (plan.roadClass != RoadClassKind::Motorway) return out;
    for (const RoadStrip& s : plan.strips) {
        BarrierRun run;
        run.halfWidth = 0.3f;
        run.height = 0.85f;
        for (const glm::vec3& p : resamplePath(s.path, 5.0f)) {
            if (distanceToPads(plan, p) > kMedianClearOfPads) {
                run.path.push_back(p);
                continue;
            }
            if (run.path.size() >= 2) out.push_back({simplified(run.path, 0.05f), run.halfWidth, run.height});
            run.path.clear();
        }
        if (run.path.size() >= 2) out.push_back({simplified(run.path, 0.05f), run.halfWidth, run.height});
    }
    return out;
}

std::vector<BarrierRun> guardRailRuns(const RoadPlan& plan) {
    std::vector<BarrierRun> out;
    const float offset = railOffset(plan);
    if (offset < 0.0f) return out;
    for (const RoadStrip& s : plan.strips) {
        // Both edges, each walked so that outward is to the right of travel.
        for (const auto& centre : {s.path, kit::reversed(s.path)}) {
            BarrierRun rail;
            rail.path = simplified(kit::offsetPath(resamplePath(centre, 6.0f), s.width * 0.5f + offset), 0.03f);
            rail.halfWidth = kRailDepth;
            rail.height = 0.8f;
            out.push_back(std::move(rail));
        }
    }
    return out;
}

std::vector<RailBox> railColliders(const std::vector<BarrierRun>& rails) {
    std::vector<RailBox> out;
    for (const BarrierRun& r : rails) {
        const auto& p = r.path;
        for (std::size_t a = 0, b = 1; b < p.size(); a = b++) {
            const glm::vec3 d = p[b] - p[a];
            const float len = glm::length(d);
            if (len > 0.1f) {
                RailBox box;
                box.rotation = engine::math::lookRotation(d / len);
                // Centred behind the face (local +x is outward, right of travel), standing on the path.
                box.centre = (p[a] + p[b]) * 0.5f + box.rotation * glm::vec3(r.halfWidth * 0.5f - 0.05f, r.height * 0.5f, 0.0f);
                box.size = {r.halfWidth, r.height, len + 0.2f};
                out.push_back(box);
            }
        }
    }
    return out;
}

}  // namespace content::world
