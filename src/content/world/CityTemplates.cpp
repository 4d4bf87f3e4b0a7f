/*
 * Builds each city of the world data as a template: streets come from the road tiles around it,
 * then landmark, row houses and back lots are placed between them. cityGeometry runs these steps
 * in that order, and all of them share one Footprints grid, so what is placed earlier keeps its
 * ground. Positions are relative to the city's centre, with x and z held in a vec2. Randomness
 * comes from hashes of the city's name and of positions, so the same data gives the same city
 * again. buildCity and prepareCities go through one cache under the same key.
 */
#include "content/world/CityTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "shared/Layers.h"
#include "content/world/CityBuildings.h"
#include "content/world/CityStyle.h"
#include "content/mesh/MeshKit.h"
#include "content/world/RoadPlan.h"
#include "content/world/SceneryParts.h"
#include "content/world/WorldComponents.h"
#include "content/world/WorldData.h"
#include "content/world/WorldPalette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

using namespace engine;

namespace content::world {

namespace kit = content::mesh;

namespace {

constexpr float kPavement = 4.0f;      // the street tiles lay this much pavement along every kerb
constexpr float kFrontGap = 0.5f;      // from the pavement's edge to a facade
constexpr float kBlockReach = 460.0f;  // cells whose centre lies this close to the city's centre
constexpr float kApproachReach = 760.0f;  // city streets out to here too: the way in from the lot
constexpr float kRoadReach = kApproachReach + 300.0f;  // roads a building at the rim must keep clear of

// `plan` and `reach` point into the static map of planOf and are not owned here, so a cell can be
// copied freely.
struct StreetCell {
    glm::vec3 centre;  // relative to the city's centre
    glm::quat toLocal;
    const RoadPlan* plan;
    const RoadReach* reach;
    bool street;  // buildings stand on it
};

// A tile's roads with their reach index, which points into the plan: made in place, never moved.
struct TilePlan {
    RoadPlan plan;
    // Must stay declared after `plan`: members are initialised in declaration order, and this one
    // is built from it.
    RoadReach reach{plan};
    explicit TilePlan(RoadPlan p) : plan(std::move(p)) {}
    TilePlan(const TilePlan&) = delete;
    TilePlan& operator=(const TilePlan&) = delete;
};

// Plans a tile on first request and keeps it. Map nodes do not move when others are added, so the
// references and pointers handed out stay valid. The tile must exist in the world data, as the
// lookup is dereferenced unchecked; groundOf tests that beforehand.
const TilePlan& planOf(const std::string& tile) {
    static std::map<std::string, TilePlan> plans;
    auto it = plans.find(tile);
    // try_emplace builds the TilePlan inside the map node from a RoadPlan; it could not be copied
    // or moved in.
    if (it == plans.end()) it = plans.try_emplace(tile, planFor(*worldData().tile(tile))).first;
    return it->second;
}

struct CityGround {
    std::vector<StreetCell> cells;
    // Distance from the nearest road surface (large where there is no street tile at all).
    float distanceToRoad(glm::vec2 p) const {
        float best = 1e9f;
        for (const StreetCell& c : cells) {
            // Road surfaces stay inside their own cell.
            if (std::fabs(p.x - c.centre.x) > 151.0f || std::fabs(p.y - c.centre.z) > 151.0f) continue;
            // Moves the point into the tile's own unrotated frame, in which its road plan is laid
            // out. Cell centres have y 0, so the offset stays flat.
            const glm::vec3 local = c.toLocal * (glm::vec3(p.x, 0, p.y) - c.centre);
            best = std::min(best, c.plan->distanceToRoad({local.x, local.z}));
        }
        return best;
    }
    // distanceToRoad(p) < reach, without looking further once a road that near is found.
    bool roadWithin(glm::vec2 p, float reach) const {
        // Used for the many sample points of a plot, where a yes or no is enough and the first
        // near road settles it.
        for (const StreetCell& c : cells) {
            if (std::fabs(p.x - c.centre.x) > 151.0f || std::fabs(p.y - c.centre.z) > 151.0f) continue;
            const glm::vec3 local = c.toLocal * (glm::vec3(p.x, 0, p.y) - c.centre);
            if (c.reach->within({local.x, local.z}, reach)) return true;
        }
        return 1e9f < reach;  // as distanceToRoad far from every street tile
    }
    // Cells that are present just for their roads do not count. The borders are inclusive, so a
    // point on the edge between two cells belongs to both.
    bool onStreetCell(glm::vec2 p) const {
        for (const StreetCell& c : cells)
            if (c.street && std::fabs(p.x - c.centre.x) <= 150.0f && std::fabs(p.y - c.centre.z) <= 150.0f) return true;
        return false;
    }
    // The rectangle, grown by `margin`, keeps clear of every road.
    bool clear(glm::vec2 centre, glm::vec2 half, float margin) const {
        for (float fx : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
            for (float fz : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
                // A 5 by 5 grid over the grown rectangle, edges included. It has no yaw, so it
                // fits areas aligned with the city's axes.
                const glm::vec2 p = centre + glm::vec2(fx * (half.x + margin), fz * (half.y + margin));
                if (!onStreetCell(p) || roadWithin(p, margin * 0.5f)) return false;
            }
        // The samples see just half a margin around themselves. For half 40 and margin 4 they are
        // 22 m apart and look 2 m far, so the centre must also be more than 24 m from a road to
        // catch one running between them.
        return distanceToRoad(centre) > std::max(half.x, half.y) * 0.5f + margin;
    }
    // Kerb lines of the streets in the city's frame, each with the road on its left.
    std::vector<std::vector<glm::vec3>> kerbs() const {
        std::vector<std::vector<glm::vec3>> out;
        for (const StreetCell& c : cells) {
            if (!c.street) continue;
            const glm::quat toCity = glm::inverse(c.toLocal);
            auto add = [&](const std::vector<glm::vec3>& local) {
                std::vector<glm::vec3> line;
                for (const glm::vec3& p : local) line.push_back(c.centre + toCity * p);
                // A single point has no direction to set houses along, so shorter lines are
                // dropped.
                if (line.size() >= 2) out.push_back(std::move(line));
            };
            for (const RoadStrip& s : c.plan->strips) {
                add(kit::offsetPath(s.path, s.width * 0.5f));
                // The reversed path gives the opposite kerb, and running it backwards keeps the
                // road on the same hand as for the first one.
                add(kit::offsetPath(kit::reversed(s.path), s.width * 0.5f));
            }
            // Edge k runs from corner k to the next, wrapping round at the end. Open edges get no
            // kerb, so no houses are lined up across them.
            for (const RoadPad& pad : c.plan->pads)
                for (std::size_t k = 0; k < pad.outline.size(); ++k)
                    if (!pad.openEdge[k]) add({pad.outline[k], pad.outline[(k + 1) % pad.outline.size()]});
        }
        return out;
    }
};

CityGround groundOf(const CityPlace& city) {
    CityGround g;
    const WorldData& d = worldData();
    for (const Cell& c : d.cells) {
        // Cells without a tile have no roads and are left out, which also makes the dereference
        // below valid.
        if (c.prefabName.empty() || !d.tile(c.prefabName)) continue;
        const glm::vec3 rel = c.position - city.position;
        if (std::fabs(rel.x) > kRoadReach || std::fabs(rel.z) > kRoadReach) continue;
        const TileLayout& tile = *d.tile(c.prefabName);
        const bool block = std::fabs(rel.x) <= kBlockReach && std::fabs(rel.z) <= kBlockReach;
        const bool approach = std::fabs(rel.x) <= kApproachReach && std::fabs(rel.z) <= kApproachReach && tile.roadClass == "city" &&
                              !tile.hasLot;  // the lot stands in the country
        // Cells that are neither are kept too: one 900 m out still lends its roads to distance
        // checks, but nothing is built on it.
        const bool street = block || approach;
        const TilePlan& plan = planOf(c.prefabName);
        // Height is dropped, so the whole city is planned on flat ground. The inverse rotation
        // takes city directions into the tile's frame.
        g.cells.push_back({glm::vec3(rel.x, 0, rel.z), glm::inverse(math::fromEuler({0, c.yaw, 0})), &plan.plan, &plan.reach, street});
    }
    return g;
}

// Which metre squares of the city are built on, so that no two buildings share ground.
class Footprints {
public:
    // `grow` widens the plot on all sides for this test alone, to ask for a gap to the neighbours.
    bool free(const Plot& p, float grow = 0.0f) const {
        return eachSquare(p, grow, [this](std::size_t i) { return used_[i] == 0; });
    }
    // Does not check for earlier marks; callers ask free() first where overlap matters.
    void mark(const Plot& p) {
        eachSquare(p, 0.0f, [this](std::size_t i) {
            used_[i] = 1;
            return true;
        });
    }

private:
    // The grid runs from -910 to 910 m, the approach reach plus half a cell, which makes 1820
    // squares a side.
    static constexpr float kOrigin = -kApproachReach - 150.0f;
    static constexpr int kSide = static_cast<int>(-2.0f * kOrigin);
    // Calls `f` with each square whose centre lies in the plot grown by `grow`; stops when it returns false.
    template <class F>
    bool eachSquare(const Plot& p, float grow, F f) const {
        const glm::vec2 half = p.half + glm::vec2(grow);
        // The half diagonal bounds the plot whatever its yaw, so the loops below visit a small
        // window of the grid and not all of it.
        const float reach = glm::length(half);
        // Clamped to the grid: squares outside it are skipped, so ground out there counts as free
        // and is not marked.
        const int x0 = std::max(0, static_cast<int>(p.centre.x - reach - kOrigin)),
                  x1 = std::min(kSide - 1, static_cast<int>(p.centre.x + reach - kOrigin));
        const int z0 = std::max(0, static_cast<int>(p.centre.y - reach - kOrigin)),
                  z1 = std::min(kSide - 1, static_cast<int>(p.centre.y + reach - kOrigin));
        const float a = glm::radians(p.yaw), c = std::cos(a), s = std::sin(a);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // Tests the middle of the square: index 910 stands for 0 to 1 m and is tested at
                // 0.5. Houses that merely share a wall line thus seldom claim the same square.
                const glm::vec2 d = glm::vec2(x + 0.5f + kOrigin, z + 0.5f + kOrigin) - p.centre;
                // The inverse of Plot::toWorld; the two must use the same turning direction, or
                // rotated plots would mark the wrong ground.
                const glm::vec2 local(d.x * c - d.y * s, d.x * s + d.y * c);
                if (std::fabs(local.x) > half.x || std::fabs(local.y) > half.y) continue;
                if (!f(static_cast<std::size_t>(z) * kSide + static_cast<std::size_t>(x))) return false;
            }
        return true;
    }
    // One byte per square, about 3.3 MB for as long as a city is being laid out.
    std::vector<std::uint8_t> used_ = std::vector<std::uint8_t>(static_cast<std::size_t>(kSide) * kSide, 0);
};

// The plot keeps off the roads and their pavements and stays on the city's street cells.
bool offTheStreet(const CityGround& ground, const Plot& p) {
    // 4.25 m, a little less than the 4.5 m at which frontages sets its facades, so that a house in
    // its proper place is not refused by rounding.
    const float keep = kPavement + kFrontGap * 0.5f;
    // Picks enough steps to keep samples under 6 m apart: a half extent of 10 gives 4 steps of 5
    // m. Both edges are included, and small plots still get a middle sample.
    const int nx = std::max(2, static_cast<int>(p.half.x / 3.0f) + 1), nz = std::max(2, static_cast<int>(p.half.y / 3.0f) + 1);
    for (int i = 0; i <= nx; ++i)
        for (int k = 0; k <= nz; ++k) {
            const glm::vec2 q = p.toWorld({p.half.x * (2.0f * i / nx - 1.0f), p.half.y * (2.0f * k / nz - 1.0f)});
            if (!ground.onStreetCell(q) || ground.roadWithin(q, keep)) return false;
        }
    return true;
}

float storeysFor(const CityStyle& s, glm::vec2 at, std::uint32_t h, bool& tower) {
    // 1 at the city's centre, 0.5 at 225 m and 0 from 450 m on. It thins out towers and lowers the
    // downtown boost, which falls with its square.
    const float centre = std::max(0.0f, 1.0f - glm::length(at) / 450.0f);
    tower = kit::unit(h >> 14) < s.towerChance * centre * 2.0f;
    if (tower) return 14.0f + std::floor(16.0f * kit::unit(h >> 20));
    // The + 1 before the floor lets the top storey count come up as often as the others: for 5 to
    // 7 storeys, thirds of the unit range give 5, 6 and 7. A boost of 4 adds 4 storeys at the
    // centre and 1 at 225 m.
    return s.minStoreys + std::floor((s.maxStoreys - s.minStoreys + 1) * kit::unit(h >> 18)) + std::round(s.downtownBoost * centre * centre);
}

// A circle of 260 m around the lake corner, tested at the plot's centre; cities without a lake
// skip it.
bool inLake(const CityStyle& s, glm::vec2 at, glm::vec2 lakeCorner) { return s.lake && glm::length(at - lakeCorner) < 260.0f; }

// Row houses along every kerb, their facades behind the pavement, of many widths and heights.
void frontages(const CityStyle& s, const CityGround& ground, std::uint32_t seed, glm::vec2 lakeCorner, Footprints& used,
               CityMeshes& out) {
    const float P = s.plot;
    std::uint32_t line = 0;
    for (const auto& kerb : ground.kerbs()) {
        ++line;
        const float len = kit::pathLength(kerb);
        float at = 0.0f;
        while (at < len - 4.0f) {
            // Hashes the kerb's number and the position in quarter metres, so houses differ along
            // a kerb and between kerbs. Changing the order of kerbs() would reshuffle them.
            const std::uint32_t h = kit::hash(seed, line, static_cast<std::uint32_t>(at * 4.0f));
            // Between 0.4 and 0.8 of the plot pitch, so 12 to 24 m for a pitch of 30, cut to what
            // is left of the kerb.
            const float width = std::min(P * (0.4f + 0.4f * kit::unit(h >> 3)), len - at);
            // If neither depth fits, the loop moves on 2 m and tries again with a new hash, so it
            // gets past crossings and always reaches the end.
            bool placed = false;
            // Tries a deep house first, then a shallow one that may still fit where the ground
            // behind is taken.
            for (float depthShare : {0.62f + 0.3f * kit::unit(h >> 7), 0.42f}) {
                const float depth = P * depthShare;
                glm::vec3 p, d;
                kit::alongPath(kerb, at + width * 0.5f, p, d);
                const glm::vec3 right(d.z, 0, -d.x);
                // `right` points away from the road. A house 20 m deep has its centre 14.5 m from
                // the kerb, which puts its front 4.5 m from it.
                const glm::vec3 c = p + right * (kPavement + kFrontGap + depth * 0.5f);
                // Depth goes to the plot's local x and width to z; the yaw from atan2(d.x, d.z)
                // makes local z follow the kerb.
                const Plot plot{{c.x, c.z}, {depth * 0.5f, width * 0.5f}, glm::degrees(std::atan2(d.x, d.z))};
                if (width < 5.0f || inLake(s, plot.centre, lakeCorner) || !used.free(plot) || !offTheStreet(ground, plot)) continue;
                bool tower = false;
                const float storeys = storeysFor(s, plot.centre, h, tower);
                // Marked at once, so the next house and the kerbs handled later see this ground as
                // taken.
                used.mark(plot);
                building(s, plot, storeys, tower, h, out);
                placed = true;
                break;
            }
            // Now and then a gap: a passage to the yard behind.
            at += placed ? width + (kit::unit(h >> 11) < 0.15f ? 3.0f : 0.0f) : 2.0f;
        }
    }
}

// Behind the rows: yards, back houses, parks, canals and the lake.
void backLots(const CityStyle& s, const CityGround& ground, std::uint32_t seed, glm::vec2 mark, glm::vec2 lakeCorner,
              Footprints& used, CityMeshes& out) {
    // Yards and back houses are larger than the narrow houses on the street.
    const float P = std::max(s.plot * 1.25f, 24.0f);
    for (const StreetCell& cell : ground.cells) {
        if (!cell.street) continue;
        // Plot centres start half a plot inside the cell's edge: with a pitch of 37.5 m there are
        // 8 a side, from -131.25 to 131.25.
        for (float x = -150.0f + P * 0.5f; x < 150.0f; x += P)
            for (float z = -150.0f + P * 0.5f; z < 150.0f; z += P) {
                const glm::vec2 at(cell.centre.x + x, cell.centre.z + z);
                // The 5000 keeps both coordinates positive; converting a negative float to an
                // unsigned integer is undefined.
                const std::uint32_t h = kit::hash(seed, static_cast<std::uint32_t>(at.x + 5000), static_cast<std::uint32_t>(at.y + 5000));
                // Leaves the landmark's surroundings open. Without a landmark `mark` is far away
                // and nothing is skipped.
                if (glm::length(at - mark) < 52.0f) continue;
                const Plot whole{at, glm::vec2(P * 0.5f), 0.0f};
                const bool lake = inLake(s, at, lakeCorner);
                const bool canal = !lake && kit::unit(h >> 2) < s.canalChance;
                if (lake || canal) {
                    // Water takes a whole plot or none. If a road or building is in the way the
                    // plot stays empty, as the continue below also rules out a yard or house.
                    if (used.free(whole) && ground.clear(at, {P * 0.5f, P * 0.5f}, kPavement + 0.5f)) {
                        kit::flatQuad(out.water, kit::place({at.x, 0.03f, at.y}), {P, P}, glm::vec4(1), true);
                        if (canal) {  // embankments along the canal
                            // Set in by half its 0.8 m width, so its outer side is flush with the
                            // plot. It goes into the roofs mesh because that one is drawn with the
                            // props material.
                            kit::box(out.roofs, kit::place({at.x - P * 0.5f + 0.4f, -0.1f, at.y}), {0.8f, 0.6f, P}, {0.7f, 0.66f, 0.6f, 1});
                            kit::box(out.roofs, kit::place({at.x + P * 0.5f - 0.4f, -0.1f, at.y}), {0.8f, 0.6f, P}, {0.7f, 0.66f, 0.6f, 1});
                        }
                        used.mark(whole);
                    }
                    continue;
                }
                // The added 0.12 gives yards even to a city whose parkChance is 0.
                if (kit::unit(h >> 4) < s.parkChance + 0.12f) {  // a green yard or a small park
                    const Plot yard{at, glm::vec2(P * 0.42f), 0.0f};
                    if (used.free(yard) && offTheStreet(ground, yard)) {
                        kit::flatQuad(out.roofs, kit::place({at.x, 0.02f, at.y}), yard.half * 2.0f, {0.3f, 0.44f, 0.2f, 1}, true);
                        for (int k = 0; k < 3; ++k) {
                            const std::uint32_t t = kit::hash(h, static_cast<std::uint32_t>(k));
                            // Offsets stay within 0.3 P of the middle, inside the yard's half
                            // width of 0.42 P, so trunks do not stand on the street.
                            kit::tree(out.trees, {at.x + (kit::unit(t) - 0.5f) * P * 0.6f, 0.0f, at.y + (kit::unit(t >> 8) - 0.5f) * P * 0.6f},
                                      8.0f + 5.0f * kit::unit(t >> 3), 1, t);
                        }
                        used.mark(yard);
                    }
                    continue;
                }
                // A back house: smaller and a storey or two lower than the row in front.
                const Plot house{at + glm::vec2(kit::unit(h >> 6) - 0.5f, kit::unit(h >> 10) - 0.5f) * P * 0.15f,
                                 glm::vec2(P * (0.28f + 0.12f * kit::unit(h >> 6)), P * (0.28f + 0.12f * kit::unit(h >> 10))), 0.0f};
                // Asks for 1.5 m of free ground around the house, but marks just the house itself,
                // so two back houses do not add up their gaps.
                if (!used.free(house, 1.5f) || !offTheStreet(ground, house)) continue;
                bool tower = false;
                const float storeys = std::max(2.0f, storeysFor(s, at, h, tower) - (tower ? 0.0f : 1.0f + std::floor(2.0f * kit::unit(h >> 24))));
                used.mark(house);
                building(s, house, storeys, tower, h, out);
            }
    }
}

SceneryGeometry cityGeometry(const std::string& key) {
    SceneryGeometry g;
    // Takes what follows the slash. Without one, find returns npos, adding 1 wraps to 0 and the
    // whole key is used.
    const std::string name = key.substr(key.find('/') + 1);
    const CityPlace* city = worldData().city(name);
    if (!city) return g;
    const CityStyle& style = cityStyle(name);
    const CityGround ground = groundOf(*city);
    const std::uint32_t seed = kit::hash(shared::hashText(name));
    CityMeshes out;
    Footprints used;

    // The landmark takes the first quarter of the centre cell that is free.
    glm::vec2 mark(1e9f);
    // Wants 80 by 80 m free of roads with a 4 m margin, trying the four quarters in a fixed order.
    for (glm::vec2 q : {glm::vec2(78, 78), glm::vec2(-78, 78), glm::vec2(78, -78), glm::vec2(-78, -78)})
        if (ground.clear(q, {40, 40}, 4.0f)) {
            mark = q;
            break;
        }
    // The huge start value means nothing was found. This second pass asks just for 40 m from the
    // centre to the nearest road; if that fails too, the city gets no landmark.
    if (mark.x > 1e8f) {
        for (glm::vec2 q : {glm::vec2(78, 78), glm::vec2(-78, 78), glm::vec2(78, -78), glm::vec2(-78, -78)})
            if (ground.distanceToRoad(q) > 40.0f) {
                mark = q;
                break;
            }
    }
    if (style.landmark && mark.x < 1e8f) {
        MeshData lm, lw;
        style.landmark(lm, lw);
        // The landmark was modelled around the origin in meshes of its own, so it can be moved to
        // its quarter as a whole.
        appendMesh(out.landmark, lm, kit::place({mark.x, 0, mark.y}));
        appendMesh(out.water, lw, kit::place({mark.x, 0, mark.y}));
        // Reserves 88 by 88 m. It has to come before frontages and backLots, which skip marked
        // ground.
        used.mark({mark, glm::vec2(44.0f), 0.0f});
    }
    // The lake shore of a lake city: the far corner away from the landmark.
    const glm::vec2 lakeCorner = -glm::sign(mark.x < 1e8f ? mark : glm::vec2(1)) * 450.0f;

    // Rows go first, so they get the street front; backLots then fills what is still free.
    frontages(style, ground, seed, lakeCorner, used, out);
    backLots(style, ground, seed, mark, lakeCorner, used, out);

    // Empty meshes make no part. The meshes are moved out, so `out` must not be read for them
    // afterwards.
    if (!out.walls.empty()) g.parts.push_back({"Buildings", shared::layers::Scenery, "", PartMaterial::Facade, std::move(out.walls), false});
    if (!out.roofs.empty()) g.parts.push_back({"Roofs", shared::layers::Scenery, "", PartMaterial::Props, std::move(out.roofs), false});
    if (!out.landmark.empty()) g.parts.push_back({"Landmark", shared::layers::Scenery, "", PartMaterial::Props, std::move(out.landmark), false});
    if (!out.water.empty()) g.parts.push_back({"Water", shared::layers::Scenery, "", PartMaterial::Water, std::move(out.water), false});
    if (!out.trees.empty()) g.parts.push_back({"Trees", shared::layers::Trees, "", PartMaterial::Props, std::move(out.trees), false});
    // Solids come from building() alone, so landmark, trees and embankments add none here.
    g.solids = std::move(out.solids);
    g.solidsName = "BuildingColliders";
    return g;
}

// Created on first use and shared by buildCity and prepareCities.
SceneryCache& cache() {
    static SceneryCache c;
    return c;
}

}  // namespace

GameObject* buildCity(World& world, const std::string& prefabName) {
    const CityPlace* city = worldData().city(prefabName);
    // An unknown name is logged and gives null, before any object is created.
    if (!city) {
        Log::error("world content: world/places.json has no city '" + prefabName + "'");
        return nullptr;
    }
    GameObject* root = world.createObject(prefabName);
    root->setLayer(shared::layers::Scenery);
    // The key must match the one in prepareCities, or prepared geometry would not be found under
    // it. cityGeometry reads the city's name back out of it.
    cache().stamp(*root, "Cidades/" + prefabName, &cityGeometry);
    GameObject* welcome = world.createObject("Welcome", &root->transform());
    welcome->transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    attachCityComponents(*root, *welcome, city->cityName);
    return root;
}

void prepareCities() {
    for (const CityPlace& c : worldData().cities) cache().prepare("Cidades/" + c.prefabName, &cityGeometry);
}

// Registers a builder per city without making geometry yet. The lambda holds its own copy of the
// name because it runs after this loop has ended.
void registerCityTemplates() {
    for (const CityPlace& c : worldData().cities) {
        const std::string name = c.prefabName;
        Templates::add("Cidades/" + name, [name](World& w) { return buildCity(w, name); });
    }
}

}  // namespace content::world
