#include "content/world/RoadPlan.h"

#include <algorithm>
#include <cmath>

#include "content/mesh/MeshKit.h"
#include "content/world/RoadMarkings.h"
#include "content/world/WorldData.h"
#include "shared/MathConstants.h"

namespace content::world {

namespace kit = content::mesh;

namespace {

using shared::kPi;
constexpr float kHalfCell = 150.0f;

glm::vec3 sideDir(int s) {
    static const glm::vec3 d[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return d[s & 3];
}

bool hasSide(const TileLayout& l, int s) { return std::find(l.sides.begin(), l.sides.end(), s) != l.sides.end(); }

RoadColumn columnOf(RoadClassKind c) {
    switch (c) {
        case RoadClassKind::Motorway: return RoadColumn::Motorway;
        case RoadClassKind::City: return RoadColumn::City;
        default: return RoadColumn::Country;
    }
}

// Straight strip from the tile edge on side a to the edge on the opposite side.
RoadStrip through(int a, float width, RoadColumn col, int samples = 1, float (*height)(float) = nullptr) {
    RoadStrip s;
    s.width = width;
    s.column = col;
    const glm::vec3 from = sideDir(a) * kHalfCell, to = -from;
    for (int k = 0; k <= samples; ++k) {
        glm::vec3 p = from + (to - from) * (static_cast<float>(k) / samples);
        if (height) p.y = height(p.z);
        s.path.push_back(p);
    }
    return s;
}

// The bend of the generated layout: south edge to east edge, a quarter circle of radius 100
// about (100, -100) between two 50 m straights, so the carriageways (3.5 m either side) are the
// generator's arcs.
RoadStrip bend(float width, RoadColumn col) {
    RoadStrip s;
    s.width = width;
    s.column = col;
    s.path.push_back({0, 0, -kHalfCell});
    constexpr int kSegments = 18;
    for (int k = 0; k <= kSegments; ++k) {
        const float theta = kPi - (kPi / 2) * static_cast<float>(k) / kSegments;
        s.path.push_back({100.0f + 100.0f * std::cos(theta), 0, -100.0f + 100.0f * std::sin(theta)});
    }
    s.path.push_back({kHalfCell, 0, 0});
    return s;
}

void closePad(RoadPad& pad) {
    // Keep the outline counter-clockwise seen from above (positive area in x, z) so the right of
    // travel is outside.
    float area = 0;
    const auto& o = pad.outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const glm::vec3& a = o[i];
        const glm::vec3& b = o[(i + 1) % o.size()];
        area += a.x * b.z - b.x * a.z;
    }
    if (area < 0) {
        std::reverse(pad.outline.begin(), pad.outline.end());
        std::vector<bool> open(pad.openEdge.size());
        const std::size_t n = open.size();
        for (std::size_t k = 0; k < n; ++k) open[k] = pad.openEdge[(2 * n - 2 - k) % n];
        pad.openEdge = open;
    }
}

// Junction: arms on the layout's sides from the tile edge to L, and a pad with rounded corners
// between arms, wide enough for the turning lanes.
void junction(const TileLayout& l, RoadPlan& plan) {
    const float hw = plan.width * 0.5f;
    const float fillet = plan.roadClass == RoadClassKind::Motorway ? 22.0f : 24.0f;
    const float L = hw + fillet;
    const RoadColumn col = columnOf(plan.roadClass);
    RoadPad pad;
    auto push = [&](glm::vec3 p, bool openAfter) {
        pad.outline.push_back(p);
        pad.openEdge.push_back(openAfter);
    };
    for (int s = 0; s < 4; ++s) {
        const int n = (s + 1) & 3, prev = (s + 3) & 3;
        const glm::vec3 ds = sideDir(s), dn = sideDir(n), dp = sideDir(prev);
        const bool arm = hasSide(l, s);
        if (arm) {
            RoadStrip strip;
            strip.width = plan.width;
            strip.column = col;
            strip.path = {ds * kHalfCell, ds * L};
            plan.strips.push_back(strip);
            push(ds * L + dp * hw, true);  // arm end: joins the strip
            push(ds * L + dn * hw, false);
        }
        if (arm && hasSide(l, n)) {
            const glm::vec3 c = (ds + dn) * (hw + fillet);
            constexpr int kArc = 8;
            for (int k = 1; k < kArc; ++k) {
                const float t = (kPi / 2) * static_cast<float>(k) / kArc;
                push(c - dn * (fillet * std::cos(t)) - ds * (fillet * std::sin(t)), false);
            }
        } else {
            push((ds + dn) * hw, false);
        }
    }
    closePad(pad);
    plan.pads.push_back(pad);
}

RoadPad rectPad(float x0, float x1, float z0, float z1, std::vector<bool> open) {
    RoadPad p;
    p.outline = {{x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {x0, 0, z0}};
    p.openEdge = std::move(open);
    p.centre = {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f};
    closePad(p);
    return p;
}

}  // namespace

float passHeight(float z) {
    if (std::fabs(z) >= 100.0f) return 0.0f;
    const float c = std::cos(kPi * z / 200.0f);
    return 12.0f * c * c;
}

namespace {

// Signed distance from a pad's outline: negative inside.
float padDistance(const RoadPad& pad, glm::vec2 p) {
    // Inside: the point is left of every edge (convex pieces) or, for star-shaped pads, inside
    // the fan triangle it falls in.
    bool inside = false;
    const auto& o = pad.outline;
    for (std::size_t i = 0, n = o.size(); i < n && !inside; ++i) {
        const glm::vec2 a(o[i].x, o[i].z), b(o[(i + 1) % n].x, o[(i + 1) % n].z), c(pad.centre.x, pad.centre.z);
        auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
        const float d1 = side(c, a, p), d2 = side(a, b, p), d3 = side(b, c, p);
        inside = (d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0);
    }
    float d = 1e9f;
    for (std::size_t i = 0, n = o.size(); i < n; ++i) {
        const glm::vec2 a(o[i].x, o[i].z), b(o[(i + 1) % n].x, o[(i + 1) % n].z), ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        d = std::min(d, glm::length(p - (a + ab * t)));
    }
    return inside ? -d : d;
}

}  // namespace

float RoadPlan::distanceToRoad(glm::vec2 p) const {
    float best = 1e9f;
    for (const RoadStrip& s : strips) best = std::min(best, kit::distanceToPath(s.path, p) - s.width * 0.5f);
    for (const RoadPad& pad : pads) best = std::min(best, padDistance(pad, p));
    return best;
}

namespace {

glm::vec4 boxAround(const std::vector<glm::vec3>& points) {
    glm::vec4 box(1e9f, 1e9f, -1e9f, -1e9f);
    for (const glm::vec3& q : points) box = {std::min(box.x, q.x), std::min(box.y, q.z), std::max(box.z, q.x), std::max(box.w, q.z)};
    return box;
}

// At least the distance from p to anything inside the box.
float distanceToBox(const glm::vec4& box, glm::vec2 p) {
    const float dx = std::max({box.x - p.x, 0.0f, p.x - box.z}), dz = std::max({box.y - p.y, 0.0f, p.y - box.w});
    return std::sqrt(dx * dx + dz * dz);
}

// Half a metre more than the box says, so that rounding in the exact test never differs.
constexpr float kBoxSlack = 0.5f;

}  // namespace

RoadReach::RoadReach(const RoadPlan& plan) : plan_(&plan) {
    for (const RoadStrip& s : plan.strips) stripBoxes_.push_back(boxAround(s.path));
    // A pad's centre lies inside its outline, so the outline's box holds the whole pad.
    for (const RoadPad& pad : plan.pads) padBoxes_.push_back(boxAround(pad.outline));
}

bool RoadReach::within(glm::vec2 p, float reach) const {
    for (std::size_t i = 0; i < plan_->strips.size(); ++i) {
        const RoadStrip& s = plan_->strips[i];
        if (distanceToBox(stripBoxes_[i], p) > reach + s.width * 0.5f + kBoxSlack) continue;
        if (kit::distanceToPath(s.path, p) - s.width * 0.5f < reach) return true;
    }
    for (std::size_t i = 0; i < plan_->pads.size(); ++i) {
        // Only from outside the box: inside a pad the distance is negative, down to any depth.
        if (distanceToBox(padBoxes_[i], p) > std::max(reach, 0.0f) + kBoxSlack) continue;
        if (padDistance(plan_->pads[i], p) < reach) return true;
    }
    return 1e9f < reach;  // no road at all reads as 1e9 m away
}

RoadPlan planFor(const TileLayout& l) {
    RoadPlan plan;
    plan.roadClass = l.roadClass == "motorway" ? RoadClassKind::Motorway
                     : l.roadClass == "city"   ? RoadClassKind::City
                                               : RoadClassKind::Country;
    // Motorway hard shoulders lie outside the generator's lanes; a tunnel has walkways instead.
    const bool shoulders = plan.roadClass == RoadClassKind::Motorway && !l.hasTunnel;
    plan.width = l.roadWidth + (shoulders ? 2.0f * kMotorwayShoulder : 0.0f);
    const RoadColumn col = columnOf(plan.roadClass);
    const bool straight = l.sides.size() == 2 && hasSide(l, 0) && hasSide(l, 2);
    if (l.hasLot) {
        plan.kind = TileKind::Lot;
        RoadStrip s;
        s.width = plan.width;
        s.column = col;
        s.path = {{0, 0, -kHalfCell}, {0, 0, -25.0f}};
        plan.strips.push_back(s);
        const float hx = l.lotVolume.size.x * 0.5f + 1.0f;
        const float z1 = l.lotVolume.position.z + l.lotVolume.size.z * 0.5f + 8.0f;
        plan.pads.push_back(rectPad(-hx, hx, -25.0f, z1, {false, false, false, false}));
    } else if (l.sides.size() >= 3) {
        plan.kind = TileKind::Junction;
        junction(l, plan);
    } else if (!straight) {
        plan.kind = TileKind::Bend;
        plan.strips.push_back(bend(plan.width, col));
    } else if (l.hasTunnel) {
        plan.kind = TileKind::Tunnel;
        plan.strips.push_back(through(2, plan.width, col));
    } else if (!l.fuelVolumes.empty()) {
        plan.kind = TileKind::Fuel;
        plan.strips.push_back(through(2, plan.width, col));
        for (const BoxVolume& v : l.fuelVolumes) {
            // A forecourt beside the carriageway holding the fuel volume, joined by slip tapers.
            const float side = v.position.x > 0 ? 1.0f : -1.0f;
            const float edge = plan.width * 0.5f;
            const float outer = std::fabs(v.position.x) + v.size.x * 0.5f + 2.0f;
            const float hz = v.size.z * 0.5f + 6.0f;
            RoadPad p;
            p.outline = {{side * edge, 0, -hz - 45.0f}, {side * outer, 0, -hz}, {side * outer, 0, hz},
                         {side * edge, 0, hz + 45.0f}};
            p.openEdge = {false, false, false, true};
            p.centre = {side * (edge + outer) * 0.5f, 0, 0};
            closePad(p);
            plan.pads.push_back(p);
        }
    } else {
        const bool pass = !l.centreLines.empty() &&
                          std::any_of(l.centreLines.begin(), l.centreLines.end(), [](const CentreLine& c) {
                              return std::any_of(c.points.begin(), c.points.end(), [](glm::vec3 p) { return p.y > 1.0f; });
                          });
        plan.kind = pass ? TileKind::Pass : TileKind::Straight;
        plan.strips.push_back(pass ? through(2, plan.width, col, 40, passHeight) : through(2, plan.width, col));
    }
    return plan;
}

}  // namespace content::world
