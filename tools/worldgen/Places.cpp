/*
 * Turns a finished road grid and its waypoint network into what stands along the roads: parking
 * spots, the garage point, traffic lights, stop signs, cities, mountains, fuel volumes and sign
 * texts. placeEverything runs the steps in turn and collects their results in one Places value.
 * The sign texts also need the parking list, because its route ends are the targets of the
 * distance search in distancesTo. Choices that look random are hashed from cell coordinates and
 * the world seed, so the same seed gives the same result.
 */
#include "Places.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>

#include "platform/core/Log.h"
#include "shared/Hash.h"
#include "shared/MathConstants.h"

namespace worldgen {

namespace {

// Heading in degrees about y, 0 along +z and 90 along +x. For d = (-1, 0, 0) atan2 gives -90,
// which becomes 270.
float yawOf(glm::vec3 d) {
    float yaw = std::atan2(d.x, d.z) * shared::kRadToDeg;
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

// A curve is measured as the sum of the chords between its stored samples; other links count as
// the straight distance.
float segmentLength(const navigation::WaypointListItem& w, const navigation::WaypointListItem& to, bool viaCurve) {
    if (!viaCurve || !w.bezier) return glm::length(to.position - w.position);
    float sum = 0.0f;
    for (std::size_t k = 1; k < w.positionsBezier.size(); ++k)
        sum += glm::length(w.positionsBezier[k] - w.positionsBezier[k - 1]);
    return sum;
}

// Pushes one spot per station, in station order, because writeSigns takes the position in this
// list as the station's index.
std::vector<ParkingSpot> placeParking(const WorldLayout& world, const BuiltNetwork& net) {
    std::vector<ParkingSpot> out;
    const LotGeometry& g = lotGeometry();
    for (const Station& st : world.stations) {
        ParkingSpot p;
        p.name = st.name;
        const TileInstance* t = net.tile(st.lotCell.x, st.lotCell.y);
        // A station without a lot still keeps its place in the list. Its targetIndex stays at -1,
        // which writeSigns treats as unreachable.
        if (!t || t->shape != TileShape::DeadEnd) {
            engine::Log::error("worldgen: station " + st.name + " has no parking lot tile");
            out.push_back(p);
            continue;
        }
        // The layout numbers waypoints within the tile; `global` turns those numbers into indices
        // of the whole network.
        p.targetIndex[0] = t->global[static_cast<std::size_t>(t->layout->parkingStart)];
        p.targetIndex[1] = t->global[static_cast<std::size_t>(t->layout->parkingEnd)];
        p.spotPosition = t->toWorld(g.lotCentre);
        p.spotYaw = static_cast<float>(t->rotation);
        p.width = g.lotWidth;
        p.length = g.lotLength;
        p.position = g.parkingPoint - g.lotCentre;  // the spot turns with the tile, so this stays canonical
        p.rotation = t->rotation;
        p.parkingWidth = g.parkingWidth;
        p.parkingLength = g.parkingLength;
        p.parkingPointWorld = t->toWorld(g.parkingPoint);
        out.push_back(p);
    }
    return out;
}

// Finds the longest north-south run of open road and puts the point at its southern end, facing
// north. On a tie the run met first stays, because a later one must be strictly longer.
SelectionPoint placeSelection(const WorldLayout& world) {
    SelectionPoint best;
    int bestRun = 0;
    for (int i = 0; i < kGridI; ++i) {
        int run = 0;
        // The extra pass at j == kGridJ leaves ok false, so a run that reaches the edge of the
        // grid is closed and compared too.
        for (int j = 0; j <= kGridJ; ++j) {
            bool ok = false;
            if (j < kGridJ) {
                const Cell& c = world.at(i, j);
                // Mask 5 is a straight connected north and south. A tunnel or pass ends the run, a
                // filling station does not.
                ok = c.mask == 5 && c.city < 0 && !c.reserved && (c.kind == CellKind::Plain || c.kind == CellKind::Fuel);
            }
            if (ok) {
                ++run;
                continue;
            }
            if (run > bestRun) {
                bestRun = run;
                // j is one past the run: a run of 4 closed at j = 10 began at 6.
                const int first = j - run;
                best.position = cellCentre(i, first) + glm::vec3(kCarriagewayOffset, 0.0f, -kPortDistance);
                best.yaw = 0.0f;
                // From first to last centre the run spans run - 1 cells; the way from centre to
                // port is added at both ends.
                best.straightAhead = static_cast<float>(run - 1) * kCellSize + 2.0f * kPortDistance;
            }
            run = 0;
        }
    }
    if (bestRun < 3) engine::Log::error("worldgen: no straight road running north for the garage");
    return best;
}

// City junctions get a light on each connected side, the others a stop sign on their minor
// approaches. Sides are world sides here, matching the cell's mask, so no tile rotation is
// applied.
void placeJunctionControls(const WorldLayout& world, const BuiltNetwork& net, Places& places) {
    for (const TileInstance& t : net.tiles) {
        if (t.shape != TileShape::TJunction && t.shape != TileShape::XJunction) continue;
        const int mask = world.at(t.cell.x, t.cell.y).mask;
        const glm::vec3 centre = cellCentre(t.cell.x, t.cell.y);
        // Sideways distance from the lane's centre, where the stop waypoint lies, to 1.5 m beyond
        // the road's edge. On a 10 m city road the post ends up 6.5 m from the centre line.
        const float kerb = roadWidth(t.cls) * 0.5f - kCarriagewayOffset + 1.5f;
        if (t.cls == RoadClass::City) {
            TrafficLightJunction j;
            j.cell = t.cell;
            j.position = centre;
            for (int s = 0; s < 4; ++s) {
                if (!(mask & (1 << s))) continue;
                const int stop = t.stopLine[static_cast<std::size_t>(s)];
                const glm::vec3 d = -sideDir(s);
                const glm::vec3 at = net.waypoints[static_cast<std::size_t>(stop)].position;
                // The position is relative to the junction's centre, and the yaw points back at
                // the traffic the light serves.
                j.lights.push_back({stop, at - centre + rightOf(d) * kerb, static_cast<int>(yawOf(sideDir(s)))});
            }
            // Hashing the cell varies which approach starts green from junction to junction. A T
            // or four-way junction has three or four lights, so the modulus is not zero.
            j.greenIndex = static_cast<int>(shared::hash(static_cast<std::uint32_t>(t.cell.x),
                                                  static_cast<std::uint32_t>(t.cell.y), world.seed) %
                                            j.lights.size());
            places.trafficLights.push_back(j);
        } else {
            // Minor roads stop: approaches of a lower class, or the stem of a T between equals.
            std::vector<int> minor;
            for (int s = 0; s < 4; ++s) {
                if (!(mask & (1 << s))) continue;
                const glm::ivec2 nb = t.cell + sideStep(s);
                const TileInstance* other = net.tile(nb.x, nb.y);
                // The neighbour's class is compared because the junction tile has a single class
                // for all its arms. City neighbours do not count as minor.
                if (other && static_cast<int>(other->cls) < static_cast<int>(t.cls) && other->cls != RoadClass::City)
                    minor.push_back(s);
            }
            // The side without a road gives away the stem, which lies opposite: mask 14 lacks side
            // 0, so side 2 has to stop. A four-way junction without a lower-class approach gets no
            // signs.
            if (minor.empty() && t.shape == TileShape::TJunction)
                for (int s = 0; s < 4; ++s)
                    if (!(mask & (1 << s))) minor.push_back(opposite(s));
            for (int s : minor) {
                const int stop = t.stopLine[static_cast<std::size_t>(s)];
                const glm::vec3 d = -sideDir(s);
                const glm::vec3 at = net.waypoints[static_cast<std::size_t>(stop)].position;
                StopSign sign;
                sign.position = at + rightOf(d) * kerb + glm::vec3(0.0f, 0.0f, 0.0f);
                sign.yaw = yawOf(sideDir(s));
                sign.waypointIndex = stop;
                // Centred 15 m before the stop line and 10 m long in the direction of travel, the
                // trigger spans 10 to 20 m ahead of the line. The lift of 1.5 m is half its
                // height, so its bottom is level with the waypoint.
                sign.triggerPosition = at - d * 15.0f + glm::vec3(0.0f, 1.5f, 0.0f);
                // The size is given along the world axes, so the 10 m side has to lie along x for
                // east and west approaches.
                sign.triggerSize = (s == East || s == West) ? glm::vec3(10.0f, 3.0f, 8.0f) : glm::vec3(8.0f, 3.0f, 10.0f);
                places.stopSigns.push_back(sign);
            }
        }
    }
}

// Cells with a road, a city or a reservation get no scenery, except that a tunnel gets a mountain
// over its road.
void placeCitiesAndMountains(const WorldLayout& world, const BuiltNetwork& net, Places& places) {
    for (const Station& st : world.stations) {
        CityPlace c;
        c.prefabName = st.name;
        c.cityName = st.name;
        c.cityPosition = cellCentre(st.cell.x, st.cell.y);
        c.volumeSize = {1000.0f, 300.0f, 1000.0f};
        c.welcomePosition = c.cityPosition + glm::vec3(0.0f, 2.0f, 0.0f);
        places.cities.push_back(c);
    }
    static const char* kPeaks[3] = {"AlpsPeak", "AlpsRidge", "AlpsMassif"};
    for (int j = 0; j < kGridJ; ++j)
        for (int i = 0; i < kGridI; ++i) {
            const Cell& c = world.at(i, j);
            const std::uint32_t h = shared::hash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), world.seed);
            const glm::vec3 centre = cellCentre(i, j);
            // No random shift or yaw here: the mountain has to follow the tile's rotation to stay
            // lined up with the tunnel.
            if (c.mask && c.kind == CellKind::Tunnel) {
                const TileInstance* t = net.tile(i, j);
                places.mountains.push_back({"TunnelMountain", centre, static_cast<float>(t ? t->rotation : 0),
                                            {240.0f, 170.0f, 260.0f}});
                continue;
            }
            if (c.mask || c.city >= 0 || c.reserved) continue;
            // Checks the four side neighbours, not the diagonal ones. A road next door reduces
            // both the shift and the footprint, which limits how far a mountain can reach towards
            // it.
            bool nearRoad = false;
            for (int s = 0; s < 4; ++s) {
                const glm::ivec2 nb = glm::ivec2(i, j) + sideStep(s);
                if (WorldLayout::inside(nb.x, nb.y) && world.at(nb.x, nb.y).mask) nearRoad = true;
            }
            const float jitter = nearRoad ? 20.0f : 60.0f;
            // Different digits of one hash drive x and z. With h % 1000 = 750 the factor is 0.5, a
            // shift of 30 m in open land or 10 m beside a road.
            const glm::vec3 pos = centre + glm::vec3((static_cast<float>(h % 1000) / 500.0f - 1.0f) * jitter, 0.0f,
                                                     (static_cast<float>((h / 1000) % 1000) / 500.0f - 1.0f) * jitter);
            const float yaw = static_cast<float>((h >> 8) % 360);
            if (c.mountain) {
                // About one mountain cell in ten stays empty.
                if (h % 10 == 0) continue;
                // Away from roads the footprint runs from 260 to 379; the height runs from 220 to
                // 639 in either case.
                const float footprint = nearRoad ? 200.0f : 260.0f + static_cast<float>((h >> 4) % 120);
                const float height = 220.0f + static_cast<float>((h >> 12) % 420);
                places.mountains.push_back({kPeaks[(h >> 20) % 3], pos, yaw, {footprint, height, footprint}});
            } else if (h % 53 == 0 && !nearRoad) {
                places.mountains.push_back({"Hill", pos, yaw, {260.0f, 60.0f + static_cast<float>(h % 60), 260.0f}});
            }
        }
}

std::string signLine(const std::string& name, float metres) {
    // Rounds to the nearest kilometre but not below 1: 2600 m reads 3 KM, and 400 m still reads 1
    // KM.
    const long km = std::max(1L, std::lround(metres / 1000.0f));
    return name + " " + std::to_string(km) + " KM";
}

void writeSigns(const WorldLayout& world, const BuiltNetwork& net, Places& places) {
    // One distance table per station, computed once, so a sign needs a lookup instead of a search
    // of its own. A station without a lot gets a table of infinities and is therefore left off the
    // distance signs.
    std::vector<std::vector<float>> toStation;
    for (const ParkingSpot& p : places.parking)
        toStation.push_back(p.targetIndex[1] >= 0 ? distancesTo(net.waypoints, p.targetIndex[1])
                                                  : std::vector<float>(net.waypoints.size(), INFINITY));
    places.signs.assign(world.cells.size(), SignText{});
    for (const TileInstance& t : net.tiles) {
        const auto slots = signSlots(t.shape, t.cls, t.kind);
        if (slots.empty()) continue;
        SignText& out = places.signs[static_cast<std::size_t>(t.cell.x + t.cell.y * kGridI)];
        for (std::size_t k = 0; k < slots.size(); ++k) {
            std::vector<std::string> lines;
            if (t.shape == TileShape::DeadEnd) {
                const int st = world.at(t.cell.x, t.cell.y).lotStation;
                lines.push_back(world.stations[static_cast<std::size_t>(st)].name);
            } else if (t.kind == CellKind::Fuel) {
                lines.push_back("FUEL");
            } else {
                // forSide is in the template's frame, and each quarter turn adds one to the side
                // number: side 2 on a tile turned by 90 is world side 3.
                const int worldSide = (slots[k].forSide + t.rotation / 90) & 3;
                // Measuring from the waypoint where the reader enters the tile gives the distance
                // in his direction of travel, which can differ from that of the opposite
                // carriageway.
                const int from = t.inPort[static_cast<std::size_t>(worldSide)];
                std::vector<std::pair<float, int>> near;
                for (std::size_t s = 0; s < toStation.size(); ++s)
                    if (from >= 0 && std::isfinite(toStation[s][static_cast<std::size_t>(from)]))
                        near.push_back({toStation[s][static_cast<std::size_t>(from)], static_cast<int>(s)});
                // Sorts by distance, then by station index, so equal distances still give a fixed
                // order.
                std::sort(near.begin(), near.end());
                // Lines without a station are added as empty strings, which keeps the number of
                // lines per board constant.
                for (int m = 0; m < slots[k].lines; ++m)
                    lines.push_back(m < static_cast<int>(near.size())
                                        ? signLine(world.stations[static_cast<std::size_t>(near[m].second)].name,
                                                   near[m].first)
                                        : std::string());
            }
            if (k) out.textos += "@";
            for (std::size_t m = 0; m < lines.size(); ++m) {
                if (m) out.textos += "|";
                out.textos += lines[m];
                // Lines are 0.7 apart, the first at 0.35 and the second at -0.35. Positions and
                // sizes run on across the boards of a tile, one entry per line.
                out.positions.push_back({0.0f, 0.35f - 0.7f * static_cast<float>(m), -0.06f});
                out.sizes.push_back(40);
            }
        }
    }
}

// Places two volumes per filling station, one on each side, centred 10 m beyond the road's edge.
void placeFuel(const BuiltNetwork& net, Places& places) {
    for (const TileInstance& t : net.tiles) {
        if (t.kind != CellKind::Fuel) continue;
        const float side = roadWidth(t.cls) * 0.5f + 10.0f;
        for (float sgn : {-1.0f, 1.0f}) {
            glm::vec3 size{14.0f, 6.0f, 60.0f};
            // toWorld turns the position, but the size stays along the world axes, so a quarter
            // turn has to make 14 x 60 into 60 x 14.
            if (t.rotation == 90 || t.rotation == 270) std::swap(size.x, size.z);
            places.fuel.push_back({t.cell, t.toWorld({sgn * side, 3.0f, 0.0f}), size});
        }
    }
}

}  // namespace

// Dijkstra's search run backwards from the target, so one run yields the distance from each
// waypoint. `target` must be a valid index, and a waypoint's `index` must equal its position in
// the list, since the tables are addressed by both.
std::vector<float> distancesTo(const std::vector<navigation::WaypointListItem>& net, int target) {
    std::vector<std::vector<std::pair<int, float>>> incoming(net.size());
    for (const auto& w : net) {
        for (int link : {w.next, w.left, w.right}) {
            if (link < 0) continue;
            // The curve samples belong to the `next` link, so left and right links are measured
            // straight.
            incoming[static_cast<std::size_t>(link)].push_back(
                {w.index, segmentLength(w, net[static_cast<std::size_t>(link)], link == w.next)});
        }
    }
    std::vector<float> dist(net.size(), std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[static_cast<std::size_t>(target)] = 0.0f;
    open.push({0.0f, target});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        // A waypoint can be queued several times; an entry longer than the distance known by now
        // is out of date.
        if (d > dist[static_cast<std::size_t>(n)]) continue;
        for (auto [from, len] : incoming[static_cast<std::size_t>(n)]) {
            if (d + len < dist[static_cast<std::size_t>(from)]) {
                dist[static_cast<std::size_t>(from)] = d + len;
                open.push({d + len, from});
            }
        }
    }
    return dist;
}

Places placeEverything(const WorldLayout& world, const BuiltNetwork& net) {
    Places places;
    places.parking = placeParking(world, net);
    places.selection = placeSelection(world);
    placeJunctionControls(world, net, places);
    placeCitiesAndMountains(world, net, places);
    placeFuel(net, places);
    // Has to follow placeParking, whose targetIndex values it reads.
    writeSigns(world, net, places);
    return places;
}

}  // namespace worldgen
