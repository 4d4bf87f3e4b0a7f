/*
 * Checks the generated road network for the properties that driving, routing and traffic rely on.
 * Each test walks the waypoints of the loaded world and looks at one matter: speeds on bends,
 * links and records, index distances, positions, rotations or crossings. Several also ask for a
 * minimum count, so that a world without the feature in question cannot pass for lack of anything
 * to check. The final test compares the built world files byte for byte with the committed ones.
 */
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "WorldData.h"
#include "navigation/NetworkCheck.h"

namespace {

// A parking lot counts as a junction here, so crossings are allowed on it.
bool isJunctionTile(const std::string& name) {
    return name.find("Junction") != std::string::npos || name == "ParkingLot";
}

// A bend is posted no faster than a truck takes it at about 3 m/s^2 sideways (20 km/h at the least).
TEST(WorldNetwork, BendsArePostedForTheirRadius) {
    REQUIRE_WORLD(d);
    int bends = 0;
    for (const auto& w : d.network) {
        if (!w.bezier || w.positionsBezier.size() < 3) continue;
        float tightest = 1e9f;
        const auto& p = w.positionsBezier;
        for (std::size_t k = 1; k + 1 < p.size(); ++k) {
            const float a = std::hypot(p[k].x - p[k - 1].x, p[k].z - p[k - 1].z);
            const float b = std::hypot(p[k + 1].x - p[k].x, p[k + 1].z - p[k].z);
            const float c = std::hypot(p[k + 1].x - p[k - 1].x, p[k + 1].z - p[k - 1].z);
            const float area2 = std::abs((p[k].x - p[k - 1].x) * (p[k + 1].z - p[k - 1].z) -
                                         (p[k].z - p[k - 1].z) * (p[k + 1].x - p[k - 1].x));
            // The radius of the circle through three points is abc / (4 * area), and area2 is
            // twice the area. Sides 3, 4 and 5 give 60 / (2 * 12) = 2.5. Points nearly in a line
            // are skipped, as the division would blow up; a curve made only of those keeps 1e9 and
            // is not counted as a bend.
            if (area2 > 1e-6f) tightest = std::min(tightest, a * b * c / (2.0f * area2));
        }
        if (tightest < 1e8f) {
            ++bends;
            // Speed is the root of acceleration times radius, and 3.6 turns m/s into km/h. A
            // radius of 48 gives 12 m/s, or 43.2 km/h, so a posted 40 passes and 50 does not.
            const float allowed = std::max(20.0f, std::sqrt(3.0f * tightest) * 3.6f);
            EXPECT_LE(w.speed, allowed + 0.01f) << "waypoint " << w.index << " radius " << tightest;
        }
    }
    EXPECT_GT(bends, 500);
}

TEST(WorldNetwork, HoldsEveryInvariantOfTheRecords) {
    REQUIRE_WORLD(d);
    std::string error;
    EXPECT_TRUE(navigation::checkNetwork(d.network, error)) << error;
    ASSERT_GT(d.network.size(), 1000u);
    for (const auto& w : d.network) {
        // Links are used directly as subscripts into the network, so a waypoint's index must be
        // its place in the array.
        ASSERT_EQ(w.index, &w - d.network.data());
        EXPECT_FALSE(w.inList || w.inSpawnerList || w.redLight) << "waypoint " << w.index;
        EXPECT_GE(w.lanes, 1) << "waypoint " << w.index;
        EXPECT_TRUE(w.speed >= 20.0f && w.speed <= 110.0f && std::fmod(w.speed, 10.0f) == 0.0f)
            << "waypoint " << w.index << " speed " << w.speed;
        if (w.bezier) {
            ASSERT_GE(w.next, 0) << "waypoint " << w.index;
            // Eleven points make ten steps. The ends must equal this waypoint and the next
            // exactly, or the curve would not join the road.
            ASSERT_EQ(w.positionsBezier.size(), 11u) << "waypoint " << w.index;
            EXPECT_EQ(w.positionsBezier.front(), w.position) << "waypoint " << w.index;
            EXPECT_EQ(w.positionsBezier.back(), d.network[static_cast<std::size_t>(w.next)].position)
                << "waypoint " << w.index;
        }
        // Every road goes on: the only ends are none at all.
        EXPECT_TRUE(w.next >= 0) << "dead end at waypoint " << w.index;
        if (w.next < 0) {
            EXPECT_TRUE(w.left < 0 && w.right < 0);
        }
    }
}

// The traffic spawner looks for spawn points from 50 below to 49 above the waypoint a route heads
// for: the road ahead through every link, and the other carriageway beside it, must fall inside.
TEST(WorldNetwork, NeighboursAlongAndAcrossARoadLieInsideTheSpawnWindow) {
    REQUIRE_WORLD(d);
    // The window is lopsided: from waypoint 100 it holds 50 to 149, so a link 50 back is inside
    // and one 50 ahead is not.
    auto inWindow = [](int from, int to) { return to - from >= -50 && to - from <= 49; };
    for (const auto& w : d.network) {
        for (int link : {w.next, w.left, w.right}) {
            if (link < 0) continue;
            EXPECT_TRUE(inWindow(w.index, link)) << "waypoint " << w.index << " -> " << link;
        }
    }
    int twins = 0;
    for (const auto& a : d.network)
        for (const auto& b : d.network) {
            if (glm::distance(a.position, b.position) > 12.0f) continue;
            // Adding 720 keeps the value positive before fmod. Headings 350 and 170 give -180 +
            // 720 = 540, which wraps to 180. A waypoint paired with itself gives 0 and is skipped
            // below.
            const float turn = std::fmod(b.rotation.y - a.rotation.y + 720.0f, 360.0f);
            if (std::abs(turn - 180.0f) > 30.0f) continue;  // not the carriageway the other way
            // Each pair is met in both orders, so it counts twice and has to fit the window both
            // ways, which limits the gap to 49.
            ++twins;
            EXPECT_TRUE(inWindow(a.index, b.index)) << "waypoints " << a.index << " and " << b.index;
        }
    EXPECT_GT(twins, 1000);
}

TEST(WorldNetwork, NoTwoWaypointsShareAPosition) {
    REQUIRE_WORLD(d);
    std::map<std::tuple<float, float, float>, int> seen;
    for (const auto& w : d.network) {
        // emplace leaves an existing entry alone, so on a clash the iterator still names the
        // earlier waypoint. Positions are compared exactly; those that differ by a hair pass.
        const auto [it, fresh] = seen.emplace(std::make_tuple(w.position.x, w.position.y, w.position.z), w.index);
        EXPECT_TRUE(fresh) << "waypoints " << it->second << " and " << w.index << " share a position";
    }
}

// Along the road: toward next, or along the first step of the curve that starts here.
TEST(WorldNetwork, RotationLooksAlongTheRoad) {
    REQUIRE_WORLD(d);
    for (const auto& w : d.network) {
        if (w.next < 0) continue;
        const glm::vec3 dir = w.bezier ? w.positionsBezier[1] - w.positionsBezier[0]
                                       : d.network[static_cast<std::size_t>(w.next)].position - w.position;
        // Yaw is measured from +Z toward +X, so a direction of (1, 0, 0) is 90 degrees. Pitch is
        // negative uphill: (0, 1, 1) gives -45.
        const float yaw = std::atan2(dir.x, dir.z) * 57.2957795f;
        const float pitch = std::atan2(-dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * 57.2957795f;
        // atan2 returns -180 to 180 while the stored yaw runs from 0 to 360, so 270 and -90 must
        // count as equal: 360 + 720 wraps to 0. A difference just below zero comes out near 360,
        // and the next line folds it back.
        float dy = std::fmod(w.rotation.y - yaw + 720.0f, 360.0f);
        if (dy > 180.0f) dy -= 360.0f;
        EXPECT_NEAR(dy, 0.0f, 0.01f) << "waypoint " << w.index;
        EXPECT_NEAR(w.rotation.x, pitch, 0.01f) << "waypoint " << w.index;
        EXPECT_FLOAT_EQ(w.rotation.z, 0.0f) << "waypoint " << w.index;
        EXPECT_GE(w.rotation.y, 0.0f);
        EXPECT_LT(w.rotation.y, 360.0f);
    }
}

TEST(WorldNetwork, CrossingsOnlyInsideJunctionsAndNeverSpawning) {
    REQUIRE_WORLD(d);
    int crossings = 0;
    for (const auto& w : d.network) {
        if (!w.crossing) continue;
        ++crossings;
        EXPECT_TRUE(isJunctionTile(d.cellAt(w.position)["prefabName"])) << "waypoint " << w.index;
        EXPECT_TRUE(w.notSpawner) << "waypoint " << w.index;
    }
    EXPECT_GT(crossings, 50);
}

}  // namespace

namespace {

// The committed copy of the world is what a reader of the sources sees; it must be the build's.
TEST(WorldNetwork, CommittedCopyMatchesTheBuild) {
    for (const char* name : {"network.json", "cells.json", "places.json", "templates.json"}) {
        auto slurp = [](const std::string& path) {
            std::ifstream f(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        };
        const std::string built = slurp(std::string(HAULIER_BIN_DIR) + "/assets/world/" + name);
        const std::string committed = slurp(std::string(HAULIER_SOURCE_DIR) + "/assets/world/" + name);
        // A file that cannot be opened reads as an empty string, so without this check two absent
        // files would count as equal.
        ASSERT_FALSE(built.empty()) << name;
        EXPECT_TRUE(built == committed) << name << " differs: rerun haulier-worldgen --out assets/world "
                                        << "--missions assets/Missions and commit";
    }
}

}  // namespace
