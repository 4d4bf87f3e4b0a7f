/*
 * Checks the mission text files of each truck against the world they are driven in. readMission
 * pulls four keyed lines out of a file with getParams and reports what is absent or malformed. The
 * tests then require each truck's eleven missions to form one closed tour, each stated distance to
 * equal the length of the route found on the network, and the cargo pictures to exist as PNG
 * files.
 */
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "WorldData.h"
#include "navigation/PathFinder.h"
#include "navigation/RouteGuidance.h"

namespace {

// Each name is also a directory under assets/Missions that must hold 0.txt to 10.txt.
const char* const kTrucks[] = {"fastar4440",      "firerescue",    "keewoodt680", "keewoodw900",   "linefreightercc",
                               "linefreighterxl", "longfastarcargo", "mechurban", "montsubishitow", "noscatpeperbelt",
                               "peperbelt386",    "voltovn",       "longfastarrace"};

// The mission reader's rule: first occurrence of the key, cut at the line feed, trimmed, split at commas.
std::vector<std::string> getParams(const std::string& key, const std::string& text) {
    // The key is matched anywhere in the text, even inside a longer word, so a key must not appear
    // earlier in the file than its own line.
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return {};
    std::string line = text.substr(at);
    line = line.substr(0, line.find('\n'));
    // The files are read in binary, so a carriage return before the line feed is still there and
    // has to be trimmed. Only the ends of the line are trimmed; blanks around inner commas stay in
    // the parts.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.back())) line.pop_back();
    while (!line.empty() && blank(line.front())) line.erase(line.begin());
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        // A trailing comma gives an empty last part: "K,a," splits into "K", "a" and "".
        const std::size_t comma = line.find(',', start);
        parts.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Drops the key itself, so "CargoType,NONE" gives just "NONE". The loop above adds at least
    // one part, so there is something to erase; a line without a comma returns an empty list.
    parts.erase(parts.begin());
    return parts;
}

struct MissionText {
    std::string cargoType, from, to, image;
    int km = 0;
};

MissionText readMission(const std::string& truck, int index) {
    const auto path = std::filesystem::path(HAULIER_SOURCE_DIR) / "assets/Missions" / truck / (std::to_string(index) + ".txt");
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f) << path;
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    MissionText m;
    for (const char* key : {"CargoType", "StationsList", "CargoImageType", "TotalDistance"}) {
        const std::size_t at = text.find(key);
        EXPECT_NE(at, std::string::npos) << path << " lacks " << key;
        if (at != std::string::npos) {
            // getParams would accept a last line without a line feed by taking the rest of the
            // text, so the ending is checked separately.
            EXPECT_NE(text.find('\n', at), std::string::npos) << path << ": " << key;
        }
    }
    const auto cargo = getParams("CargoType", text);
    const auto stations = getParams("StationsList", text);
    const auto image = getParams("CargoImageType", text);
    const auto km = getParams("TotalDistance", text);
    EXPECT_TRUE(cargo.size() >= 1 && stations.size() >= 2 && image.size() >= 1 && km.size() >= 1) << path;
    // The expectation above records a failure but does not stop, so this keeps the indexing below
    // within range. The caller gets a mission with empty names and 0 km.
    if (cargo.empty() || stations.size() < 2 || image.empty() || km.empty()) return m;
    m.cargoType = cargo[0];
    m.from = stations[0];
    m.to = stations[1];
    m.image = image[0];
    // An empty value passes this check and atoi turns it into 0, which the tour test then rejects
    // because it asks for at least 1 km.
    EXPECT_EQ(km[0].find_first_not_of("0123456789"), std::string::npos) << path << ": '" << km[0] << "'";
    m.km = std::atoi(km[0].c_str());
    return m;
}

TEST(WorldMissions, EachTruckDrivesOneTourWithItsTrailer) {
    const std::set<std::string> stations = {"BERLIN", "GRAZ",     "MILAN",  "MUNICH", "NUREMBERG", "PRAGUE",
                                            "SALZBURGH", "VENICE", "VIENNA", "ZURICH", "PARIS"};
    const std::set<std::string> pictures = {"Caixas", "Carro", "Construcao", "Container", "Diesel",
                                            "Fire",   "Tractor", "Trash",    "Wood"};
    const std::set<std::string> rigid = {"firerescue", "mechurban", "montsubishitow", "noscatpeperbelt"};
    for (const char* truck : kTrucks) {
        std::vector<MissionText> tour;
        for (int i = 0; i < 11; ++i) tour.push_back(readMission(truck, i));
        std::set<std::string> starts;
        for (int i = 0; i < 11; ++i) {
            const MissionText& m = tour[static_cast<std::size_t>(i)];
            EXPECT_TRUE(stations.count(m.from) && stations.count(m.to)) << truck << " " << i;
            EXPECT_NE(m.from, m.to) << truck << " " << i;
            // Each mission ends where the next one starts, and (10 + 1) % 11 = 0 ties the last to
            // the first. Together with the eleven different starts counted below, the tour visits
            // each of the eleven stations once.
            EXPECT_EQ(m.to, tour[static_cast<std::size_t>((i + 1) % 11)].from) << truck << " " << i;
            EXPECT_TRUE(pictures.count(m.image)) << truck << " " << i << ": " << m.image;
            EXPECT_GE(m.km, 1);
            std::string upper = truck;
            // toupper is undefined for negative values, hence the step through unsigned char.
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // voltovn must name TrailerVOLTOVN, while a truck in the rigid set must name NONE.
            const std::string trailer = rigid.count(truck) ? "NONE" : "Trailer" + upper;
            EXPECT_EQ(m.cargoType, trailer) << truck;
            starts.insert(m.from);
        }
        EXPECT_EQ(starts.size(), 11u) << truck << ": a mission button is found by its start station";
    }
}

TEST(WorldMissions, EveryRouteArrivesAndMeasuresItsTotalDistance) {
    REQUIRE_WORLD(d);
    using navigation::PathFinder;
    // The path is a static shared by all finders, so it is filled before the first search and
    // emptied at the end.
    PathFinder::path = d.network;
    // Trucks may share a leg, so each pair of stations is searched once and its length reused. The
    // stated distance is still compared for every mission.
    std::map<std::pair<std::string, std::string>, int> measured;
    for (const char* truck : kTrucks) {
        for (int i = 0; i < 11; ++i) {
            const MissionText m = readMission(truck, i);
            const auto* from = d.spot(m.from);
            const auto* to = d.spot(m.to);
            ASSERT_TRUE(from && to) << truck << " " << i;
            const auto key = std::make_pair(m.from, m.to);
            if (!measured.count(key)) {
                PathFinder finder;
                navigation::RouteGuidance guidance(finder);
                // A station has separate waypoints for leaving and arriving: the route starts at
                // entry 0 of one and ends at entry 1 of the other.
                finder.start = (*from)["targetIndex"][0];
                finder.end = (*to)["targetIndex"][1];
                const auto& s = PathFinder::path[static_cast<std::size_t>(finder.start)];
                navigation::TruckPose pose;
                pose.position = s.position;
                // The truck is posed looking down its lane. This needs a start waypoint that has a
                // next one at a different position, as the network tests demand.
                pose.forward = glm::normalize(PathFinder::path[static_cast<std::size_t>(s.next)].position - s.position);
                guidance.RecalculateRoute(pose, glm::vec3(0.0f));
                EXPECT_TRUE(finder.pathFound()) << m.from << " -> " << m.to << " is a partial route";
                ASSERT_FALSE(finder.finalPath.empty());
                EXPECT_EQ(finder.finalPath.back(), finder.end) << m.from << " -> " << m.to;
                // Rounded to the nearest whole number but never below 1, so a length of 0.3 counts
                // as 1. The files must be written by the same rule to match.
                measured[key] = std::max(1, static_cast<int>(std::lround(guidance._TotalDistance)));
            }
            EXPECT_EQ(m.km, measured[key]) << truck << " " << i << ": " << m.from << " -> " << m.to;
        }
    }
    // The searches must leave no inList mark behind on the shared waypoints.
    for (const auto& w : PathFinder::path) ASSERT_FALSE(w.inList);
    PathFinder::path.clear();
}

TEST(WorldMissions, CargoPicturesExist) {
    // The same nine names as the set of pictures allowed in the tour test. A name added there
    // needs adding here, or its file goes unchecked.
    for (const char* name : {"Caixas", "Carro", "Construcao", "Container", "Diesel", "Fire", "Tractor", "Trash", "Wood"}) {
        const auto path = std::filesystem::path(HAULIER_SOURCE_DIR) / "assets/Pictures/Cargo" / (std::string(name) + ".png");
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::ifstream f(path, std::ios::binary);
        char sig[8] = {};
        f.read(sig, 8);
        // Bytes 1 to 3 of the PNG signature spell the name; byte 0 is not a letter. A file that is
        // too short leaves zeros in the buffer and fails as well.
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << path;
    }
}

}  // namespace
