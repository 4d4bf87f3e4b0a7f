/*
 * Checks the barriers, painted lines, rail colliders and tunnel walls against the RoadPlan made
 * from a tile's layout. The first two tests are plain geometry in tile space: laneCentres samples
 * where rigs drive, and the distance from those samples to barrier paths and line offsets must
 * leave room. The last two place the tile in the world, step the engine, then raycast at its
 * colliders. Since plan and lane samples are in tile space, the rail test takes them through the
 * tile's transform to cast and takes hits back through the inverse to measure.
 */
#include <cmath>
#include <string>
#include <vector>

#include "WorldContentFixture.h"
#include "content/mesh/MeshKit.h"
#include "content/world/RoadFurniture.h"
#include "content/world/RoadMarkings.h"
#include "content/world/RoadPlan.h"
#include "navigation/LaneGeometry.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;
using namespace content::world;
namespace kit = content::mesh;

namespace {

constexpr float kRigHalfWidth = 1.3f;   // a truck's half-width and a little room, about its lane's centre
constexpr float kWheelTrack = 1.1f;     // where the tyres roll, about the lane's centre

struct LanePoint {
    glm::vec3 at;
    glm::vec3 right;
};

// The lane centres of a tile, every 5 m along its centre lines.
std::vector<LanePoint> laneCentres(const TileLayout& t) {
    // The step count is rounded down, so samples lie at least 5 m apart on a longer segment: 12 m
    // gives 2 steps, at 0, 6 and 12 m. A segment under 5 m still gets one step, and so both its
    // ends.
    std::vector<LanePoint> out;
    for (const CentreLine& line : t.centreLines)
        for (std::size_t k = 0; k + 1 < line.points.size(); ++k) {
            const glm::vec3 a = line.points[k], b = line.points[k + 1];
            // One sideways direction serves the whole segment. Where two segments meet, the shared
            // point is sampled twice, once with the direction of each, so a bend's corner is tried
            // both ways.
            const glm::vec3 right = navigation::lanes::rightDirection(a, b);
            const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 5.0f));
            for (int s = 0; s <= steps; ++s)
                for (int lane : navigation::lanes::laneNumbers(line.lanes))
                    out.push_back({glm::mix(a, b, float(s) / steps) + right * navigation::lanes::laneOffset(line.lanes, line.laneDistance, lane), right});
        }
    return out;
}

}  // namespace

// No barrier stands where a rig drives down the middle of its lane, on any tile.
TEST_F(WorldContentFixture, BarriersStandOffEveryLane) {
    // Totals over the whole tile set. With no runs at all the distance loops would have nothing to
    // compare and would pass, so the counts are checked at the end.
    int medians = 0, rails = 0;
    for (const TileLayout& t : data().tiles) {
        const RoadPlan plan = planFor(t);
        const auto median = medianRuns(plan), rail = guardRailRuns(plan);
        medians += static_cast<int>(median.size());
        rails += static_cast<int>(rail.size());
        // Distances are taken in plan, on x and z, so height plays no part. A median's path is its
        // middle, hence its half-width comes off: a path 2 m from the lane centre with a
        // half-width of 0.3 leaves 1.7, which clears 1.3. A rail is measured to its path alone.
        for (const LanePoint& p : laneCentres(t)) {
            const glm::vec2 q(p.at.x, p.at.z);
            for (const BarrierRun& m : median)
                ASSERT_GE(kit::distanceToPath(m.path, q) - m.halfWidth, kRigHalfWidth) << t.name << " median at lane " << p.at.x << ", " << p.at.z;
            for (const BarrierRun& r : rail)
                ASSERT_GE(kit::distanceToPath(r.path, q), kRigHalfWidth) << t.name << " guard rail at lane " << p.at.x << ", " << p.at.z;
        }
        // Rails stand off the paved surface, so the road check's surface stays whole.
        for (const BarrierRun& r : rail)
            for (const glm::vec3& at : r.path) ASSERT_GT(plan.distanceToRoad({at.x, at.z}), 0.3f) << t.name << " rail on the road";
        // The equality holds both ways: a motorway tile without a median fails just as a median on
        // another road does.
        EXPECT_EQ(!median.empty(), t.roadClass == "motorway") << t.name << ": a median on motorways only";
    }
    EXPECT_GT(medians, 5);
    EXPECT_GT(rails, 5);
}

// Painted lines lie between and beside the lanes, never under the wheels, and on the paved surface.
TEST_F(WorldContentFixture, MarkingsLieBetweenTheLanes) {
    for (const TileLayout& t : data().tiles) {
        // The check below compares a lane's x with a line's offset, which has meaning only where
        // the road runs along z about x = 0. Bends are left out for that reason.
        if (t.name.find("Straight") == std::string::npos && t.name != "Tunnel") continue;  // straight: offsets read as x
        const RoadPlan plan = planFor(t);
        // Any class other than motorway or city is read from the country column.
        const RoadColumn column = plan.roadClass == RoadClassKind::Motorway ? RoadColumn::Motorway
                                  : plan.roadClass == RoadClassKind::City   ? RoadColumn::City
                                                                            : RoadColumn::Country;
        const RoadCrossSection& cs = roadCrossSection(column);
        for (const RoadLine& line : cs.lines) {
            // The outer edge of the paint counts, not its middle, against half the paved width.
            EXPECT_LT(line.offset + line.halfWidth, plan.width * 0.5f) << t.name << " line at " << line.offset << " off the road";
            // Taking the size of x folds both sides of the road together, as offsets count from
            // the centre. For a lane at x = -5.25 and a line at 3.5 with half-width 0.1, the gap
            // is 1.75 - 0.1 = 1.65, which clears 1.1.
            for (const LanePoint& p : laneCentres(t))
                ASSERT_GE(std::fabs(std::fabs(p.at.x) - line.offset) - line.halfWidth, kWheelTrack)
                    << t.name << ": line at " << line.offset << " runs under the lane at " << p.at.x;
        }
    }
}

// The rails' colliders: solid, static, on the scenery layer, untagged, where the meshes are.
TEST_F(WorldContentFixture, GuardRailsAreSolidUntaggedScenery) {
    struct Case {
        const char* tile;
        bool rails;
    };
    // Tiles without rails are listed too, so that a GuardRails group turning up on them fails.
    const Case cases[] = {{"MotorwayStraight", true}, {"MotorwayBend", true}, {"RoadBend", true},
                          {"MountainPass", true},     {"RoadStraight", false}, {"CityStraight", false}};
    // Tiles stay in the world until the test ends. Each is set 400 m further along x, far beyond
    // the 12 m rays, so one tile's rays don't meet another's rails.
    float x = 0;
    for (const Case& c : cases) {
        const TileLayout* t = data().tile(c.tile);
        ASSERT_NE(t, nullptr) << c.tile;
        // The quarter turn makes tile space and world space differ, so colliders left in the wrong
        // frame would show.
        GameObject* tile = place(std::string("Pistas/") + c.tile, {x, 0, 0}, 90.0f);
        ASSERT_NE(tile, nullptr) << c.tile;
        engine.stepFrames(2);
        Transform* group = tile->transform().find("GuardRails");
        ASSERT_EQ(group != nullptr, c.rails) << c.tile;
        if (group) {
            ASSERT_GT(group->childCount(), 0) << c.tile;
            for (int k = 0; k < group->childCount(); ++k) {
                GameObject& rail = group->child(k)->gameObject();
                auto* box = rail.getComponent<BoxCollider>();
                ASSERT_NE(box, nullptr) << c.tile;
                EXPECT_FALSE(box->isTrigger) << c.tile;
                // With no rigidbody attached the collider is static.
                EXPECT_EQ(box->attachedRigidbody(), nullptr) << c.tile;
                EXPECT_EQ(rail.layer(), shared::layers::Scenery) << c.tile;
                EXPECT_FALSE(rail.compareTag("Road")) << c.tile;
            }
            // From each lane sideways, at bumper height: the rail stops the rig off the pavement,
            // and nothing stands on the lane between.
            const RoadPlan plan = planFor(*t);
            int hits = 0;
            for (const LanePoint& p : laneCentres(*t)) {
                // Lane samples are in tile space, so both the start, raised 0.5 m, and the
                // direction are carried into the world before the cast.
                const glm::vec3 from = tile->transform().transformPoint(p.at + glm::vec3(0, 0.5f, 0));
                const glm::vec3 out = tile->transform().transformDirection(p.right);
                auto hit = physics.raycast(from, out, 12.0f, 1u << shared::layers::Scenery);
                // A lane with no rail within 12 m on that side is no failure; the count of hits
                // afterwards makes sure enough rays met one.
                if (!hit) continue;
                ++hits;
                // The plan knows only tile space, so the world hit is brought back before its
                // distance to the road is measured.
                const glm::vec3 local = tile->transform().inverseTransformPoint(hit->point);
                EXPECT_GT(plan.distanceToRoad({local.x, local.z}), 0.0f) << c.tile << ": rail collider on the road";
                EXPECT_EQ(hit->gameObject->name(), "GuardRail") << c.tile;
            }
            EXPECT_GT(hits, 10) << c.tile << ": the rails' colliders are not beside the lanes";
        }
        x += 400.0f;
    }
}

// Inside a tunnel: walls on both sides, walkways (not grass) between road and wall, light strips.
TEST_F(WorldContentFixture, TunnelHasWallsWalkwaysAndLights) {
    GameObject* tunnel = place("Pistas/Tunnel", {0, 0, 0});
    ASSERT_NE(tunnel, nullptr);
    engine.stepFrames(2);
    const TileLayout* t = data().tile("Tunnel");
    ASSERT_NE(t, nullptr);
    const RoadPlan plan = planFor(*t);
    // The tunnel stands unturned at the origin, so these probe points are tile coordinates as
    // well. Three places along it, on both sides, give six probes.
    for (float z : {-120.0f, 0.0f, 120.0f}) {
        for (float side : {-1.0f, 1.0f}) {
            auto wall = physics.raycast({side * 5.25f, 2.0f, z}, {side, 0, 0}, 12.0f);
            ASSERT_TRUE(wall.has_value()) << "no wall at z " << z << " side " << side;
            EXPECT_TRUE(wall->collider->compareTag("Tunel"));
            // A point 0.7 m outside the paved edge: on a 14 m road it would be at 7.7. The ray
            // falls from 3 m to 1 m below zero, and the first thing it meets must carry the
            // tunnel's tag.
            const float verge = plan.width * 0.5f + 0.7f;
            auto floor = physics.raycast({side * verge, 3.0f, z}, {0, -1, 0}, 4.0f);
            ASSERT_TRUE(floor.has_value());
            EXPECT_TRUE(floor->collider->compareTag("Tunel")) << "the verge at " << side * verge << " is " << floor->gameObject->name();
        }
    }
    Transform* lamps = tunnel->transform().find("Lamps");
    ASSERT_NE(lamps, nullptr);
    EXPECT_EQ(lamps->gameObject().layer(), shared::layers::Scenery);
}
