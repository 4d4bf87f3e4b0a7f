/*
 * Lays out the road world on a grid of cells: which sides of a cell carry a road, its class and
 * kind, and where the stations and their lots lie. layoutWorld runs the stages on one WorldLayout,
 * each relying on what earlier ones left there: mountains, city blocks, lots, roads, filling
 * stations, then a final pass over the cells. Roads are cheapest paths whose costs depend on the
 * roads already laid, so the order of the road list shapes the map. The seed acts on the mountain
 * edges and the filling stations directly, and on roads through the mountains.
 */
#include "WorldLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "TileTemplates.h"
#include "platform/core/Log.h"
#include "shared/Hash.h"

namespace worldgen {

namespace {

constexpr double kLonCentre = 9.36, kLatCentre = 48.98;
// A real degree of latitude is about 111 km, so the map is shrunk to roughly 1:72.
constexpr double kMetresPerDegree = 1550.0;
constexpr double kLonScale = 0.6626;  // cos(48.5 degrees): east-west degrees are shorter

struct LonLat {
    double lon, lat;
};

struct StationGeo {
    const char* name;
    LonLat at;
    int lotSides[4];  // preferred sides for the parking lot
};

// The position in this table is the station's index, which cells store in city and lotStation. The
// count of 11 is repeated in layoutWorld's loops.
const StationGeo kStations[11] = {
    {"BERLIN", {13.40, 52.52}, {East, West, South, North}},
    {"GRAZ", {15.44, 47.07}, {South, East, North, West}},
    {"MILAN", {9.19, 45.46}, {West, South, East, North}},
    {"MUNICH", {11.58, 48.14}, {West, North, South, East}},
    {"NUREMBERG", {11.08, 49.45}, {West, North, East, South}},
    {"PRAGUE", {14.42, 50.08}, {North, East, West, South}},
    {"SALZBURGH", {13.04, 47.80}, {North, East, South, West}},
    {"VENICE", {12.33, 45.44}, {South, East, North, West}},
    {"VIENNA", {16.37, 48.21}, {East, North, South, West}},
    {"ZURICH", {8.54, 47.37}, {West, North, South, East}},
    {"PARIS", {2.35, 48.86}, {West, South, North, East}},
};

enum class Alpine { None, Tunnel, Pass };

struct RoadSpec {
    const char* name;
    const char* from;
    std::vector<LonLat> via;
    // Null if the road ends at its last via point instead of a station.
    const char* to;
    RoadClass cls;
    Alpine alpine;
};

// The roads a haulier takes between the stations, with the towns they pass on the way.
const std::vector<RoadSpec>& roadSpecs() {
    // Order matters, since later roads are drawn to the ones already laid. The entry without a
    // destination ends at a point the Tauern road also passes, so it joins that road instead of
    // stopping in open land.
    static const std::vector<RoadSpec> specs = {
        {"A5 Paris-Basel-Zurich", "PARIS", {{4.9, 48.3}, {7.4, 47.6}}, "ZURICH", RoadClass::Motorway, Alpine::None},
        {"A4 Paris-Strasbourg-Stuttgart-Nuremberg", "PARIS", {{5.8, 49.0}, {7.75, 48.6}, {9.18, 48.78}}, "NUREMBERG",
         RoadClass::Motorway, Alpine::None},
        {"A96 Zurich-Lindau-Munich", "ZURICH", {{9.7, 47.6}}, "MUNICH", RoadClass::Motorway, Alpine::None},
        {"A9 Munich-Nuremberg", "MUNICH", {}, "NUREMBERG", RoadClass::Motorway, Alpine::None},
        {"A9 Nuremberg-Leipzig-Berlin", "NUREMBERG", {{12.4, 51.3}}, "BERLIN", RoadClass::Motorway, Alpine::None},
        {"D8 Prague-Dresden-Berlin", "PRAGUE", {{13.75, 51.05}}, "BERLIN", RoadClass::Motorway, Alpine::None},
        {"D5 Nuremberg-Pilsen-Prague", "NUREMBERG", {{13.38, 49.74}}, "PRAGUE", RoadClass::Motorway, Alpine::None},
        {"A8 Munich-Salzburgh", "MUNICH", {}, "SALZBURGH", RoadClass::Motorway, Alpine::None},
        {"A1 Salzburgh-Linz-Vienna", "SALZBURGH", {{14.3, 48.3}}, "VIENNA", RoadClass::Motorway, Alpine::None},
        {"A2 Vienna-Graz", "VIENNA", {}, "GRAZ", RoadClass::Motorway, Alpine::None},
        {"D1 Prague-Brno-Vienna", "PRAGUE", {{16.6, 49.2}}, "VIENNA", RoadClass::Motorway, Alpine::None},
        {"A4 Milan-Verona-Venice", "MILAN", {{10.99, 45.44}}, "VENICE", RoadClass::Motorway, Alpine::None},
        {"A2 Zurich-Gotthard-Milan", "ZURICH", {{8.6, 46.6}}, "MILAN", RoadClass::Motorway, Alpine::Tunnel},
        {"Brenner Munich-Innsbruck-Verona", "MUNICH", {{11.4, 47.27}, {11.5, 47.0}, {11.1, 46.07}, {10.99, 45.44}},
         "VENICE", RoadClass::Country, Alpine::Pass},
        {"Tauern Salzburgh-Villach-Venice", "SALZBURGH", {{13.4, 47.1}, {13.85, 46.6}, {13.2, 46.06}}, "VENICE",
         RoadClass::Motorway, Alpine::Tunnel},
        {"Graz-Klagenfurt-Villach", "GRAZ", {{14.3, 46.62}, {13.85, 46.6}}, nullptr, RoadClass::Country, Alpine::Pass},
        {"Pyhrn Salzburgh-Liezen-Graz", "SALZBURGH", {{14.25, 47.55}}, "GRAZ", RoadClass::Country, Alpine::Pass},
    };
    return specs;
}

glm::ivec2 cellOf(double lon, double lat) {
    const glm::vec3 p = project(lon, lat);
    return {static_cast<int>(std::lround((p.x - kOriginX) / kCellSize)),
            static_cast<int>(std::lround((p.z - kOriginZ) / kCellSize))};
}

// The Alps between the northern and the Italian stations; edges wobble with the seed.
bool inAlps(int i, int j, std::uint32_t seed) {
    if (i < 19 || i > 50) return false;
    // Rows count northwards: north is the highest row of the range in this column, south the
    // lowest.
    int north = (i >= 34 && i <= 47) ? 14 : 13;
    if (i <= 31) north = 12;  // Zurich's streets stay outside
    int south = i >= 40 ? 9 : 8;
    // Hashed by column, so the cells of a column agree on its edges. The wobble moves an edge one
    // row inwards, not outwards: column 36 covers rows 8 to 14 at most and 9 to 13 at least.
    const std::uint32_t h = shared::hash(static_cast<std::uint32_t>(i), 77u, seed);
    if (h % 3 == 0) north -= 1;
    if (h % 5 == 0) south += 1;
    // The two outermost columns lose a further row at each end, which tapers the range.
    if (i == 19 || i == 50) return j >= south + 1 && j <= north - 1;
    return j >= south && j <= north;
}

int stationIndex(const WorldLayout& w, const char* name) {
    for (std::size_t k = 0; k < w.stations.size(); ++k)
        if (w.stations[k].name == name) return static_cast<int>(k);
    return -1;
}

// Sets the bit on both cells, so the two masks agree about the side they share. Cells that are not
// side neighbours are left unchanged.
void connect(WorldLayout& w, glm::ivec2 a, glm::ivec2 b) {
    for (int s = 0; s < 4; ++s) {
        if (a + sideStep(s) == b) {
            w.at(a.x, a.y).mask |= 1 << s;
            w.at(b.x, b.y).mask |= 1 << opposite(s);
            return;
        }
    }
}

// Cheapest cell path from `from` to `to`, arriving from side `arrivedFrom` (or -1), never
// reversing. Turns, new junctions, other cities and mountains cost extra; running along an
// existing road of the same class is cheap, so roads share their common stretches.
std::vector<glm::ivec2> findCells(const WorldLayout& w, glm::ivec2 from, glm::ivec2 to, int arrivedDir, RoadClass cls,
                                  bool alpine, int cityA, int cityB) {
    (void)cls;
    // A search state is a cell plus the direction travelled into it, because the price of a turn
    // depends on that direction. Each cell has five slots: 0 for no direction yet, 1 to 4 for
    // sides 0 to 3.
    const int n = kGridI * kGridJ * 5;
    std::vector<float> cost(static_cast<std::size_t>(n), std::numeric_limits<float>::infinity());
    std::vector<int> prev(static_cast<std::size_t>(n), -1);
    auto key = [](glm::ivec2 c, int dir) { return (c.x + c.y * kGridI) * 5 + (dir + 1); };
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const int startKey = key(from, arrivedDir);
    cost[static_cast<std::size_t>(startKey)] = 0;
    open.push({0.0f, startKey});
    int goalKey = -1;
    while (!open.empty()) {
        auto [c, k] = open.top();
        open.pop();
        // A cheaper way to this state was found after this entry was queued.
        if (c > cost[static_cast<std::size_t>(k)]) continue;
        const int cellIdx = k / 5, dir = k % 5 - 1;
        const glm::ivec2 cell{cellIdx % kGridI, cellIdx / kGridI};
        // Entries come out in order of cost, so the first one at the goal is the cheapest,
        // whatever its direction.
        if (cell == to) {
            goalKey = k;
            break;
        }
        for (int s = 0; s < 4; ++s) {
            if (dir >= 0 && s == opposite(dir)) continue;
            const glm::ivec2 nb = cell + sideStep(s);
            // Keeps the outermost ring of cells free of roads.
            if (nb.x < 1 || nb.y < 1 || nb.x >= kGridI - 1 || nb.y >= kGridJ - 1) continue;
            const Cell& nc = w.at(nb.x, nb.y);
            // Lots and their stubs are closed to through roads, so a lot keeps its single
            // entrance.
            if (nc.reserved) continue;
            const Cell& cc = w.at(cell.x, cell.y);
            float step = 1.0f;
            if (dir >= 0 && s != dir) step += 2.5f;
            const bool along = (cc.mask & (1 << s)) != 0;
            if (nc.city >= 0) {
                // Replaces the step instead of adding to it, so turns within a city cost nothing
                // extra. The road's own two cities are cheap to run through, others dear.
                step = (nc.city == cityA || nc.city == cityB) ? 0.8f : 12.0f;
            } else if (along) {
                // The discount also covers the turn price: a straight step drops from 1 to 0.45, a
                // turn from 3.5 to 1.575. It applies to an existing link of any class.
                step *= 0.45f;
            } else if (nc.mask != 0) {
                step += 4.0f;  // a new junction on somebody else's road
            }
            // Worth a detour of about 30 plain cells, yet not a ban: without another way the road
            // still crosses the mountain.
            if (nc.mountain && !alpine) step += 30.0f;
            if (cc.city >= 0 && nc.city < 0 && cc.city != cityA && cc.city != cityB) step += 5.0f;
            const int nk = key(nb, s);
            const float ncost = c + step;
            if (ncost < cost[static_cast<std::size_t>(nk)]) {
                cost[static_cast<std::size_t>(nk)] = ncost;
                prev[static_cast<std::size_t>(nk)] = k;
                open.push({ncost, nk});
            }
        }
    }
    std::vector<glm::ivec2> path;
    // Walks back from the goal to the start, whose prev is -1. If the goal was not reached,
    // goalKey is still -1 and the path is empty, which layRoad reports.
    for (int k = goalKey; k >= 0; k = prev[static_cast<std::size_t>(k)]) {
        const int cellIdx = k / 5;
        path.push_back({cellIdx % kGridI, cellIdx / kGridI});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Joins the stops leg by leg and links the cells at once, so a later leg already sees the earlier
// ones as existing road. The stations must be placed before, because their names are looked up
// here.
void layRoad(WorldLayout& w, const RoadSpec& spec) {
    const int a = stationIndex(w, spec.from);
    const int b = spec.to ? stationIndex(w, spec.to) : -1;
    std::vector<glm::ivec2> stops;
    stops.push_back(w.stations[static_cast<std::size_t>(a)].cell);
    for (const LonLat& v : spec.via) stops.push_back(cellOf(v.lon, v.lat));
    if (b >= 0) stops.push_back(w.stations[static_cast<std::size_t>(b)].cell);
    RoadPath road{spec.name, spec.cls, {stops.front()}};
    int dir = -1;
    for (std::size_t k = 1; k < stops.size(); ++k) {
        // dir carries the last heading into the next leg, so the road cannot double back at a via
        // point.
        const auto part = findCells(w, stops[k - 1], stops[k], dir, spec.cls, spec.alpine != Alpine::None, a, b);
        if (part.empty()) {
            engine::Log::error("worldgen: no cells for road '" + std::string(spec.name) + "'");
            return;
        }
        // Starts at 1 because part[0] is the last cell of the previous leg and already in
        // road.cells.
        for (std::size_t m = 1; m < part.size(); ++m) {
            connect(w, part[m - 1], part[m]);
            road.cells.push_back(part[m]);
            for (int s = 0; s < 4; ++s)
                if (part[m - 1] + sideStep(s) == part[m]) dir = s;
        }
    }
    for (const glm::ivec2 c : road.cells) {
        Cell& cell = w.at(c.x, c.y);
        // Streets keep the City class even where a motorway runs through the block.
        if (cell.city >= 0) continue;
        // On a shared cell the higher class wins, whichever road was laid first.
        if (static_cast<int>(spec.cls) > static_cast<int>(cell.cls)) cell.cls = spec.cls;
        // Applies to mountain cells alone. If two alpine roads share a cell, the one laid last
        // decides the kind.
        if (cell.mountain && spec.alpine != Alpine::None)
            cell.kind = spec.alpine == Alpine::Tunnel ? CellKind::Tunnel : CellKind::Pass;
    }
    w.roads.push_back(std::move(road));
}

// Claims 3 x 3 cells around the station and joins them into a street grid of 12 links. k must
// equal the number of stations placed so far, because placeLot looks the station up under that
// index.
void placeStation(WorldLayout& w, int k, const StationGeo& geo) {
    Station st;
    st.name = geo.name;
    st.lon = geo.at.lon;
    st.lat = geo.at.lat;
    st.cell = cellOf(geo.at.lon, geo.at.lat);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            Cell& c = w.at(st.cell.x + di, st.cell.y + dj);
            c.city = k;
            c.cls = RoadClass::City;
            // Clears what inAlps set, so the mountains have to be marked before the stations are
            // placed.
            c.mountain = false;
        }
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            const glm::ivec2 c = st.cell + glm::ivec2(di, dj);
            // Linking towards higher i and j alone reaches each pair once, and the bound keeps the
            // links within the block.
            if (di < 1) connect(w, c, c + glm::ivec2(1, 0));
            if (dj < 1) connect(w, c, c + glm::ivec2(0, 1));
        }
    w.stations.push_back(st);
}

// Tries the preferred sides in turn. The lot lies three cells from the station's centre: first the
// edge of the block, then a stub of road, then the lot.
void placeLot(WorldLayout& w, int k, const StationGeo& geo) {
    Station& st = w.stations[static_cast<std::size_t>(k)];
    for (int side : geo.lotSides) {
        const glm::ivec2 edge = st.cell + sideStep(side);
        const glm::ivec2 stub = edge + sideStep(side);
        const glm::ivec2 lot = stub + sideStep(side);
        if (lot.x < 1 || lot.y < 1 || lot.x >= kGridI - 1 || lot.y >= kGridJ - 1) continue;
        const Cell& sc = w.at(stub.x, stub.y);
        const Cell& lc = w.at(lot.x, lot.y);
        // Roads are not laid yet, so a mask found here comes from another city or lot.
        if (sc.mask || lc.mask || sc.city >= 0 || lc.city >= 0 || sc.mountain || lc.mountain) continue;
        connect(w, edge, stub);
        connect(w, stub, lot);
        for (const glm::ivec2 c : {stub, lot}) {
            Cell& cell = w.at(c.x, c.y);
            cell.reserved = true;
            cell.cls = RoadClass::City;
        }
        w.at(lot.x, lot.y).lotStation = k;
        w.at(lot.x, lot.y).kind = CellKind::Parking;
        st.lotCell = lot;
        // The side by which the lot is entered: a lot east of its city opens to the west.
        st.lotSide = opposite(side);
        return;
    }
    engine::Log::error("worldgen: no room for the parking lot of " + st.name);
}

// Filling stations on the open road, spread out along the main roads.
void placeFillingStations(WorldLayout& w) {
    for (const RoadPath& road : w.roads) {
        if (road.cls == RoadClass::City) continue;
        // Counts cells along the road, bends and streets included. Starting at 6 allows the first
        // filling station at the sixth cell; after one is placed, the twelfth cell on is the next
        // candidate.
        int sinceLast = 6;
        for (const glm::ivec2 c : road.cells) {
            Cell& cell = w.at(c.x, c.y);
            ++sinceLast;
            const bool straight = cell.mask == 5 || cell.mask == 10;
            if (!straight || cell.city >= 0 || cell.reserved || cell.kind != CellKind::Plain) continue;
            if (sinceLast < 12) continue;
            // Lets about one candidate in three through. The hash depends on the cell and not the
            // road, so a stretch shared by two roads gets the same answer twice.
            if (shared::hash(static_cast<std::uint32_t>(c.x), static_cast<std::uint32_t>(c.y), w.seed) % 3 != 0) continue;
            // sinceLast knows the current road alone; the 9 x 9 window also catches filling
            // stations placed nearby for another road.
            bool near = false;
            for (int di = -4; di <= 4 && !near; ++di)
                for (int dj = -4; dj <= 4 && !near; ++dj)
                    if (WorldLayout::inside(c.x + di, c.y + dj) && w.at(c.x + di, c.y + dj).kind == CellKind::Fuel)
                        near = true;
            if (near) continue;
            cell.kind = CellKind::Fuel;
            sinceLast = 0;
        }
    }
}

}  // namespace

// East is +x and north is +z. Berlin at 13.40, 52.52 lands at about x = 3999, z = 5337.
glm::vec3 project(double lon, double lat) {
    const double x = (lon - kLonCentre) * kLonScale * kMetresPerDegree - 150.0;
    const double z = (lat - kLatCentre) * kMetresPerDegree - 150.0;
    return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

// Inverse of project apart from float rounding, with longitude in x and latitude in y. The shift
// of 150 and the scales have to change in both.
glm::vec2 unproject(glm::vec3 p) {
    return {static_cast<float>((p.x + 150.0) / (kLonScale * kMetresPerDegree) + kLonCentre),
            static_cast<float>((p.z + 150.0) / kMetresPerDegree + kLatCentre)};
}

WorldLayout layoutWorld(std::uint32_t seed) {
    WorldLayout w;
    w.seed = seed;
    w.cells.assign(static_cast<std::size_t>(kGridI * kGridJ), Cell{});
    for (int j = 0; j < kGridJ; ++j)
        for (int i = 0; i < kGridI; ++i) w.at(i, j).mountain = inAlps(i, j, seed);
    // All city blocks come before the first lot, so that a lot can avoid each of them, and the
    // lots come before the roads, so that the roads go around them.
    for (int k = 0; k < 11; ++k) placeStation(w, k, kStations[k]);
    for (int k = 0; k < 11; ++k) placeLot(w, k, kStations[k]);
    for (const RoadSpec& spec : roadSpecs()) layRoad(w, spec);
    placeFillingStations(w);
    // Has to wait until the masks are final, because a road laid later can turn a tunnel cell into
    // a junction. Parking is spared, as a lot has one connection by design.
    for (Cell& c : w.cells)
        if (c.mask && c.kind != CellKind::Plain && c.kind != CellKind::Parking && c.mask != 5 && c.mask != 10)
            c.kind = CellKind::Plain;  // bends and junctions have no tunnel or fuel variant
    // A single connection without a lot is a dead end. It is logged, and the layout is still
    // returned.
    for (int j = 0; j < kGridJ; ++j)
        for (int i = 0; i < kGridI; ++i) {
            const Cell& c = w.at(i, j);
            if (c.mask && __builtin_popcount(static_cast<unsigned>(c.mask)) == 1 && c.lotStation < 0)
                engine::Log::error("worldgen: road ends nowhere at cell " + std::to_string(i) + ", " + std::to_string(j));
        }
    return w;
}

}  // namespace worldgen
