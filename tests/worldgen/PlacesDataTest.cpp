/*
 * Checks that the generated world data is consistent with itself: the tile grid and its sign
 * texts, the placing of the cities, the parking spots and their routes, the selection point, and
 * the waypoints that lights and stop signs refer to. Each test opens with REQUIRE_WORLD, which
 * binds the shared data to `d` and ends the test if it failed to load, so the tests only read and
 * can run in any order. Waypoint indices taken from the places data are range-checked with ASSERT
 * before they index the network.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "WorldData.h"

namespace {

// These must match the `name` of the parking entries letter for letter, since spot() compares
// whole strings.
const char* const kStations[] = {"BERLIN", "GRAZ",     "MILAN",  "MUNICH", "NUREMBERG", "PRAGUE",
                                 "SALZBURGH", "VENICE", "VIENNA", "ZURICH", "PARIS"};

// Yaw turns from +z toward +x: 0 degrees gives (0, 0, 1) and 90 gives (1, 0, 0). The result is
// flat and of unit length, so its dot product with another unit vector is a cosine.
glm::vec3 yawForward(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

// Metres of straight road from waypoint `from` along `heading`, following next.
float straightAhead(const WorldData& d, int from, glm::vec3 heading) {
    float run = 0.0f;
    // At most 100 segments are followed, so the walk ends even where the next links form a loop.
    for (int w = from, steps = 0; steps < 100; ++steps) {
        const auto& a = d.network[static_cast<std::size_t>(w)];
        // A negative next has no waypoint to look up, and a bezier waypoint ends the straight
        // before its segment is counted.
        if (a.next < 0 || a.bezier) break;
        const glm::vec3 seg = d.network[static_cast<std::size_t>(a.next)].position - a.position;
        // 0.9998 is the cosine of about 1.1 degrees. Each segment is compared with the original
        // heading, not with the one before it, so a slow bend cannot add up unnoticed. `heading`
        // must have unit length.
        if (glm::dot(glm::normalize(seg), heading) < 0.9998f) break;
        run += glm::length(seg);
        w = a.next;
    }
    return run;
}

TEST(WorldCells, TableCoversTheGridWithKnownTemplates) {
    REQUIRE_WORLD(d);
    const int qi = d.cells["qtdeI"], qj = d.cells["qtdeJ"];
    EXPECT_GE(qi, 64);
    EXPECT_GE(qj, 48);
    const glm::vec3 origin = d.vec(d.cells["origin"]);
    EXPECT_LT(origin.x, 0.0f);
    EXPECT_LT(origin.z, 0.0f);
    std::map<std::string, std::vector<int>> signLines;  // template -> lines per sign
    // Two signs, one of two lines and one of a single line, are recorded as {2, 1}.
    for (const auto& t : d.templates["templates"]) {
        std::vector<int> lines;
        for (const auto& s : t["signs"]) lines.push_back(s["lines"]);
        signLines[t["name"]] = lines;
    }
    const std::set<std::string> family = {"RoadStraight", "RoadBend", "RoadJunctionT", "RoadJunctionX",
                                          "MotorwayStraight", "MotorwayBend", "MotorwayJunctionT", "MotorwayJunctionX",
                                          "CityStraight", "CityBend", "CityJunctionT", "CityJunctionX",
                                          "Tunnel", "MountainPass", "FillingStation", "ParkingLot"};
    std::set<std::string> used;
    // Must stop the test on a mismatch, because the loop below indexes the list up to qi * qj.
    ASSERT_EQ(d.cells["lst"].size(), static_cast<std::size_t>(qi * qj));
    for (int k = 0; k < qi * qj; ++k) {
        const auto& c = d.cells["lst"][static_cast<std::size_t>(k)];
        // Cells are stored row by row with i running fastest: with qi = 64, entry 130 is i = 2, j
        // = 2. WorldData::cellAt depends on this order.
        const int i = k % qi, j = k / qi;
        ASSERT_EQ(c["i"], i);
        ASSERT_EQ(c["j"], j);
        EXPECT_EQ(d.vec(c["position"]), origin + glm::vec3(300.0f * i, 0.0f, 300.0f * j));
        const std::string name = c["prefabName"];
        // An empty name marks a cell without a tile, which has no rotation or signs to check.
        if (name.empty()) continue;
        used.insert(name);
        EXPECT_TRUE(family.count(name)) << "cell " << i << ", " << j << ": " << name;
        // Fatal because signLines[name] below would otherwise insert an empty list and hide the
        // missing template.
        ASSERT_TRUE(signLines.count(name)) << name << " has no template geometry";
        const float yaw = d.vec(c["eulerAngles"]).y;
        // Tiles may only be turned by quarter turns; negative multiples of 90 pass too.
        EXPECT_EQ(std::fmod(yaw, 90.0f), 0.0f);
        // Sign data: one group per sign, one part per line, one position and size per line.
        const std::string textos = c["textos"];
        const auto& want = signLines[name];
        std::vector<int> got;
        // Splitting an empty string would still give one group of one line, so a template without
        // signs skips the split and expects an empty list.
        if (!want.empty()) {
            std::size_t start = 0;
            // Takes the text between '@' marks, the last group running to the end of the string:
            // "A|B@C" gives the groups "A|B" and "C", so got becomes {2, 1}.
            while (true) {
                const std::size_t at = textos.find('@', start);
                const std::string group = textos.substr(start, at == std::string::npos ? std::string::npos : at - start);
                got.push_back(1 + static_cast<int>(std::count(group.begin(), group.end(), '|')));
                if (at == std::string::npos) break;
                start = at + 1;
            }
        }
        EXPECT_EQ(got, want) << "cell " << i << ", " << j << " " << name << " textos '" << textos << "'";
        // Positions and sizes are flat lists across all signs of the tile, so {2, 1} needs three
        // of each.
        int total = 0;
        for (int n : want) total += n;
        EXPECT_EQ(c["positions"].size(), static_cast<std::size_t>(total));
        EXPECT_EQ(c["sizes"].size(), static_cast<std::size_t>(total));
    }
    // The family check accepts a world that leaves templates out; this one demands that these
    // appear at least once.
    for (const char* needed : {"Tunnel", "MountainPass", "FillingStation", "ParkingLot", "MotorwayStraight",
                               "CityJunctionX", "RoadStraight"})
        EXPECT_TRUE(used.count(needed)) << needed << " is never placed";
}

TEST(WorldStations, LieInTheirCompassOrder) {
    REQUIRE_WORLD(d);
    std::map<std::string, glm::vec3> at;
    for (const auto& c : d.places["cities"]) at[c["cityName"]] = d.vec(c["cityPosition"]);
    // The map is keyed by name, so a repeated city overwrites its entry and lowers the count.
    ASSERT_EQ(at.size(), 11u);
    for (const auto& [name, p] : at) {
        // x grows to the east and z to the north. Each extreme city is left out of its own
        // comparison, since a strict inequality against itself would fail.
        if (name != "PARIS") {
            EXPECT_LT(at["PARIS"].x, p.x) << name;
        }
        if (name != "VIENNA") {
            EXPECT_GT(at["VIENNA"].x, p.x) << name;
        }
        if (name != "BERLIN") {
            EXPECT_GT(at["BERLIN"].z, p.z) << name;
        }
        // Milan and Venice share the southern end; which of them lies further south is left open.
        if (name != "MILAN" && name != "VENICE") {
            EXPECT_GT(p.z, at["MILAN"].z) << name;
            EXPECT_GT(p.z, at["VENICE"].z) << name;
        }
    }
}

TEST(WorldParking, EverySpotStartsFacingItsRouteAndEndsInItsBox) {
    REQUIRE_WORLD(d);
    ASSERT_EQ(d.places["parking"].size(), 11u);
    for (const char* name : kStations) {
        const auto* spot = d.spot(name);
        ASSERT_NE(spot, nullptr) << name;
        // The first index is where the route leaves the spot, the second where a route ends inside
        // the bay.
        const int start = (*spot)["targetIndex"][0], end = (*spot)["targetIndex"][1];
        ASSERT_TRUE(start >= 0 && start < static_cast<int>(d.network.size())) << name;
        ASSERT_TRUE(end >= 0 && end < static_cast<int>(d.network.size())) << name;
        EXPECT_EQ(d.cellAt(d.network[static_cast<std::size_t>(start)].position)["prefabName"], "ParkingLot");
        const glm::vec3 point = d.vec((*spot)["parkingPointWorld"]);
        const glm::vec3 forward = yawForward((*spot)["rotation"].get<float>());
        // Set on the spot turned 180 degrees, the truck looks along the road toward its first waypoint.
        const glm::vec3 truck = -forward;
        const auto& first = d.network[static_cast<std::size_t>(start)];
        const glm::vec3 toFirst = first.position - point;
        // The first waypoint must be over 10 units ahead along the truck's axis and within 15
        // degrees of it, so at 10 units ahead it may lie about 2.7 off the axis.
        EXPECT_GT(glm::dot(toFirst, truck), 10.0f) << name;
        EXPECT_GT(glm::dot(glm::normalize(toFirst), truck), std::cos(glm::radians(15.0f))) << name;
        const glm::vec3 road = glm::normalize(d.network[static_cast<std::size_t>(first.next)].position - first.position);
        EXPECT_GT(glm::dot(road, truck), 0.9998f) << name;
        EXPECT_GE(straightAhead(d, start, truck), 150.0f) << name;
        // The route ends inside the drive-in bay, which takes the longest truck with its trailer.
        const float w = (*spot)["parkingWidth"], l = (*spot)["parkingLength"];
        EXPECT_GE(l, 25.0f) << name;
        EXPECT_GE(w, 3.5f) << name;
        // The parking point is the centre of the bay. The offset is split along the bay's own axes
        // and held to half its size: a width of 4 allows 2 to either side.
        const glm::vec3 rel = d.network[static_cast<std::size_t>(end)].position - point;
        // `forward` turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
        const glm::vec3 right{forward.z, 0.0f, -forward.x};
        EXPECT_LE(std::fabs(glm::dot(rel, right)), w * 0.5f) << name;
        EXPECT_LE(std::fabs(glm::dot(rel, forward)), l * 0.5f) << name;
        const auto& last = d.network[static_cast<std::size_t>(end)];
        // The last waypoint faces along `forward`, opposite to the direction in which the truck
        // starts out.
        EXPECT_GT(glm::dot(yawForward(last.rotation.y), forward), 0.9998f) << name << ": bay not aligned with the road";
        EXPECT_GE((*spot)["width"].get<float>(), 1.0f);
        EXPECT_GE((*spot)["length"].get<float>(), 1.0f);
    }
}

TEST(WorldGarage, SelectionPointStandsOnALongRoadNorth) {
    REQUIRE_WORLD(d);
    const glm::vec3 p = d.vec(d.places["selectionPoint"]["position"]);
    // No rotation means facing +z, the heading handed to straightAhead below.
    EXPECT_EQ(d.vec(d.places["selectionPoint"]["eulerAngles"]), glm::vec3(0.0f));
    // -1 stands for no match; the small tolerance takes up float rounding.
    int at = -1;
    for (const auto& w : d.network)
        if (glm::length(w.position - p) < 0.01f) at = w.index;
    ASSERT_GE(at, 0) << "no waypoint at the selection point";
    EXPECT_GE(straightAhead(d, at, {0.0f, 0.0f, 1.0f}), 600.0f);
}

TEST(WorldTraffic, LightsAndStopSignsGuardStopLines) {
    REQUIRE_WORLD(d);
    ASSERT_GT(d.places["trafficLightJunctions"].size(), 10u);
    for (const auto& j : d.places["trafficLightJunctions"]) {
        ASSERT_GE(j["trafficLights"].size(), 3u);
        EXPECT_LT(j["greenIndex"].get<int>(), static_cast<int>(j["trafficLights"].size()));
        std::set<int> guarded;
        for (const auto& l : j["trafficLights"]) {
            const int w = l["targetWaypointIndex"];
            ASSERT_TRUE(w >= 0 && w < static_cast<int>(d.network.size()));
            const auto& wp = d.network[static_cast<std::size_t>(w)];
            // The guarded waypoint is the last one before the junction: it is not a crossing
            // itself, but the next one is.
            EXPECT_FALSE(wp.crossing);
            EXPECT_TRUE(d.network[static_cast<std::size_t>(wp.next)].crossing) << "light before waypoint " << w;
            // Light positions are stored relative to their junction, so the two are added to get a
            // world position.
            EXPECT_LT(glm::length(d.vec(j["position"]) + d.vec(l["position"]) - wp.position), 15.0f);
            guarded.insert(w);
        }
        // The set drops repeats, so equal sizes mean that no two lights guard the same waypoint.
        EXPECT_EQ(guarded.size(), j["trafficLights"].size());
    }
    ASSERT_GT(d.places["stopSigns"].size(), 0u);
    for (const auto& s : d.places["stopSigns"]) {
        const int w = s["waypointIndex"];
        ASSERT_TRUE(w >= 0 && w < static_cast<int>(d.network.size()));
        // Unlike the lights, stop signs store a world position.
        EXPECT_LT(glm::length(d.vec(s["position"]) - d.network[static_cast<std::size_t>(w)].position), 15.0f);
    }
}

}  // namespace
