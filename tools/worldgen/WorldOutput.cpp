/*
 * Turns the generated world into JSON documents and puts them on disk. The cell table and the
 * places document are read from the finished layout, network and places, while the road templates
 * take no world as input and are built from the shared tile rules alone. The cell table gives each
 * tile's prefab name and its turn about y; the templates describe tiles once, in an unturned
 * frame, so the two belong together. The builders only return documents, and nothing reaches the
 * disk until one is passed to writeJsonFile.
 */
#include "WorldOutput.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"

namespace worldgen {

namespace {

using nlohmann::json;

// The floats widen to double inside the JSON value, so 0.1f is written as 0.10000000149011612 and
// not as 0.1.
json v3(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

// These words are part of the file format: cells and templates both store them under roadClass, so
// a change here must also reach whatever reads those files.
const char* className(RoadClass c) {
    switch (c) {
        case RoadClass::Motorway: return "motorway";
        case RoadClass::Country: return "country";
        case RoadClass::City: return "city";
        default: return "none";
    }
}

}  // namespace

// Needs places.signs to hold an entry for every grid cell, with or without a road, because each
// cell looks up its entry by index.
json cellsToJson(const WorldLayout& world, const BuiltNetwork& net, const Places& places) {
    json lst = json::array();
    // j must stay the outer loop so that push order equals the cell index: cell (5, 2) follows 2 *
    // 64 + 5 = 133 others and lands at lst[133].
    for (int j = 0; j < kGridJ; ++j)
        for (int i = 0; i < kGridI; ++i) {
            // Null where the cell has no tile. Such a cell still gets its row, with an empty
            // prefabName, a zero turn and no roadClass key, so that later rows keep their index.
            const TileInstance* t = net.tile(i, j);
            const SignText& s = places.signs[static_cast<std::size_t>(i + j * kGridI)];
            json positions = json::array();
            for (glm::vec3 p : s.positions) positions.push_back(v3(p));
            json cell{{"i", i},
                      {"j", j},
                      {"position", v3(cellCentre(i, j))},
                      {"prefabName", t ? t->prefab : std::string()},
                      {"eulerAngles", v3({0.0f, t ? static_cast<float>(t->rotation) : 0.0f, 0.0f})},
                      {"scala", v3({1.0f, 1.0f, 1.0f})},
                      {"textos", s.textos},
                      {"positions", positions},
                      {"sizes", s.sizes}};
            if (t) cell["roadClass"] = className(t->cls);
            lst.push_back(std::move(cell));
        }
    return json{{"format", "haulier-cell-table"},
                {"version", 1},
                {"seed", world.seed},
                {"cellSize", kCellSize},
                {"qtdeI", kGridI},
                {"qtdeJ", kGridJ},
                {"origin", v3({kOriginX, 0.0f, kOriginZ})},
                {"lst", std::move(lst)}};
}

// Fills one array per kind of place and joins them at the end. A braced list whose entries are all
// pairs starting with a string becomes a JSON object, while a pair of numbers such as {s.cell.x,
// s.cell.y} stays an array.
json placesToJson(const WorldLayout& world, const Places& places) {
    json parking = json::array();
    for (const ParkingSpot& p : places.parking)
        parking.push_back({{"name", p.name},
                           {"targetIndex", {p.targetIndex[0], p.targetIndex[1]}},
                           {"spotPosition", v3(p.spotPosition)},
                           {"spotYaw", p.spotYaw},
                           {"width", p.width},
                           {"length", p.length},
                           {"position", v3(p.position)},
                           {"rotation", p.rotation},
                           {"parkingWidth", p.parkingWidth},
                           {"parkingLength", p.parkingLength},
                           {"parkingPointWorld", v3(p.parkingPointWorld)}});
    json lights = json::array();
    for (const TrafficLightJunction& j : places.trafficLights) {
        // A fresh array per junction keeps its lights grouped under the time and greenIndex they
        // share.
        json rec = json::array();
        for (const TrafficLightRecord& r : j.lights)
            rec.push_back({{"targetWaypointIndex", r.targetWaypointIndex}, {"position", v3(r.position)},
                           {"rotation", r.rotation}});
        lights.push_back({{"cell", {j.cell.x, j.cell.y}}, {"position", v3(j.position)}, {"time", j.time},
                          {"greenIndex", j.greenIndex}, {"trafficLights", rec}});
    }
    json stops = json::array();
    for (const StopSign& s : places.stopSigns)
        stops.push_back({{"position", v3(s.position)}, {"yaw", s.yaw}, {"waypointIndex", s.waypointIndex},
                         {"triggerPosition", v3(s.triggerPosition)}, {"triggerSize", v3(s.triggerSize)}});
    json cities = json::array();
    for (const CityPlace& c : places.cities)
        cities.push_back({{"prefabName", c.prefabName}, {"cityName", c.cityName}, {"cityPosition", v3(c.cityPosition)},
                          {"volumeSize", v3(c.volumeSize)}, {"welcomePosition", v3(c.welcomePosition)}});
    json mountains = json::array();
    for (const MountainPlace& m : places.mountains)
        mountains.push_back({{"name", m.name}, {"position", v3(m.position)}, {"yaw", m.yaw}, {"scale", v3(m.scale)}});
    json fuel = json::array();
    for (const FuelVolume& f : places.fuel)
        fuel.push_back({{"cell", {f.cell.x, f.cell.y}}, {"position", v3(f.position)}, {"size", v3(f.size)}});
    json stations = json::array();
    for (const Station& s : world.stations)
        stations.push_back({{"name", s.name}, {"lon", s.lon}, {"lat", s.lat}, {"cell", {s.cell.x, s.cell.y}},
                            {"lotCell", {s.lotCell.x, s.lotCell.y}}});
    // The origin is the centre of cell (0, 0), so the terrain's corner lies half a cell further
    // out: -9600 - 150 = -9750 in x and -7200 - 150 = -7350 in z. With a size of 19200 by 14400 it
    // ends at 9450 and 7050, the outer edges of the last cells.
    const glm::vec3 corner{kOriginX - kCellSize * 0.5f, 0.0f, kOriginZ - kCellSize * 0.5f};
    return json{{"format", "haulier-places"},
                {"version", 1},
                {"seed", world.seed},
                {"terrain", {{"name", "TerrainOBJ"}, {"position", v3(corner)},
                             {"size", v3({kCellSize * kGridI, 0.0f, kCellSize * kGridJ})}}},
                {"skydome", {{"position", v3({150.0f, 0.0f, 150.0f})}, {"radius", 4000.0f}}},
                {"selectionPoint", {{"position", v3(places.selection.position)},
                                    {"eulerAngles", v3({0.0f, places.selection.yaw, 0.0f})},
                                    {"straightAhead", places.selection.straightAhead}}},
                {"stations", stations},
                {"parking", parking},
                {"trafficLightJunctions", lights},
                {"stopSigns", stops},
                {"cities", cities},
                {"mountains", mountains},
                {"fuelVolumes", fuel}};
}

json templatesToJson() {
    json out = json::array();
    struct Variant {
        TileShape shape;
        RoadClass cls;
        CellKind kind;
    };
    std::vector<Variant> variants;
    // Three classes by four shapes give 12 plain templates; the special ones below bring the total
    // to 16.
    for (RoadClass c : {RoadClass::Country, RoadClass::Motorway, RoadClass::City})
        for (TileShape s : {TileShape::Straight, TileShape::Bend, TileShape::TJunction, TileShape::XJunction})
            variants.push_back({s, c, CellKind::Plain});
    // Each special kind is paired with a single shape and class. Using one with another class,
    // such as a tunnel on a country road, needs a further entry here.
    variants.push_back({TileShape::Straight, RoadClass::Motorway, CellKind::Tunnel});
    variants.push_back({TileShape::Straight, RoadClass::Country, CellKind::Pass});
    variants.push_back({TileShape::Straight, RoadClass::Motorway, CellKind::Fuel});
    variants.push_back({TileShape::DeadEnd, RoadClass::City, CellKind::Parking});
    for (const Variant& v : variants) {
        // The layout depends on shape and kind alone. The class adds only the lane count and
        // spacing, so a motorway bend and a country bend share the same centre lines.
        const LocalLayout l = buildLayout(v.shape, v.kind);
        const ClassParams params = classParams(v.cls);
        json lines = json::array();
        for (std::size_t k = 0; k < l.waypoints.size(); ++k) {
            const LocalWaypoint& w = l.waypoints[k];
            // Each outgoing link becomes its own line, so a waypoint with next and left set yields
            // two. A negative link means there is none.
            for (int link : {w.next, w.left, w.right}) {
                if (link < 0) continue;
                const glm::vec3 p3 = l.waypoints[static_cast<std::size_t>(link)].pos;
                json pts = json::array();
                // Only a link equal to next follows the curve; the others are straight two-point
                // lines. Both handles are stored on the starting waypoint as offsets, handle1 from
                // its own position and handle2 from the position of the waypoint it leads to.
                if (w.bezier && link == w.next) {
                    for (glm::vec3 p : sampleBezier(kBezierSegments, w.pos, w.pos + w.handle1, p3 + w.handle2, p3))
                        pts.push_back(v3(p));
                } else {
                    pts.push_back(v3(w.pos));
                    pts.push_back(v3(p3));
                }
                lines.push_back({{"points", pts}, {"lanes", params.lanes}, {"laneDistance", params.laneDistance},
                                 {"crossing", w.crossing}});
            }
        }
        json signs = json::array();
        for (const SignSlot& s : signSlots(v.shape, v.cls, v.kind))
            signs.push_back({{"position", v3(s.position)}, {"yaw", s.yaw}, {"lines", s.lines}});
        json sides = json::array();
        // Turns the mask into a list of side numbers: a mask of 5 has bits 0 and 2 set and gives
        // [0, 2], the +z and -z sides.
        for (int s = 0; s < 4; ++s)
            if (canonicalMask(v.shape) & (1 << s)) sides.push_back(s);
        json t{{"name", templateName(v.shape, v.cls, v.kind)},
               {"roadClass", className(v.cls)},
               {"sides", sides},
               {"roadWidth", roadWidth(v.cls)},
               {"carriagewayOffset", kCarriagewayOffset},
               {"centreLines", lines},
               {"signs", signs}};
        if (v.kind == CellKind::Fuel) {
            // Half the road plus 10 m puts the centre of each 14 m wide volume beside the road,
            // its near edge 10 - 7 = 3 m beyond the road's edge.
            const float side = roadWidth(v.cls) * 0.5f + 10.0f;
            t["fuelVolumes"] = json::array({json{{"position", v3({-side, 3.0f, 0.0f})}, {"size", v3({14, 6, 60})}},
                                            json{{"position", v3({side, 3.0f, 0.0f})}, {"size", v3({14, 6, 60})}}});
        }
        if (v.kind == CellKind::Parking) {
            const LotGeometry& g = lotGeometry();
            t["parkingBox"] = {{"position", v3(g.parkingPoint)}, {"size", v3({g.parkingWidth, 4.0f, g.parkingLength})}};
            t["lotVolume"] = {{"position", v3(g.lotCentre)}, {"size", v3({g.lotWidth, 10.0f, g.lotLength})}};
        }
        // The tunnel runs the full 300 m of the cell, so these ends must follow any change to
        // kCellSize.
        if (v.kind == CellKind::Tunnel) t["tunnel"] = {{"from", -150.0f}, {"to", 150.0f}, {"height", 7.0f}};
        out.push_back(std::move(t));
    }
    return json{{"format", "haulier-road-templates"}, {"version", 1}, {"cellSize", kCellSize},
                {"note", "canonical frame: origin at the tile centre, sides 0=+z 1=+x 2=-z 3=-x; a cell turns the "
                         "tile about y by its eulerAngles.y"},
                {"templates", out}};
}

// Writes to a temporary file first, so a failure reported before the rename leaves an existing
// file at path as it was. The directory must already exist. On false, the reason has been logged.
bool writeJsonFile(const std::string& path, const nlohmann::json& document) {
    const std::string tmp = path + ".tmp";
    {
        // The stream has its own block so that its destructor closes the file before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            engine::Log::error("worldgen: cannot write " + tmp);
            return false;
        }
        // Without arguments dump gives compact JSON on one line. It throws on strings that are not
        // valid UTF-8, so names and sign texts must be UTF-8.
        f << document.dump() << '\n';
        if (!f.good()) {
            engine::Log::error("worldgen: write failed for " + tmp);
            return false;
        }
    }
    // The temporary file sits beside its target because rename cannot move a file across file
    // systems.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        engine::Log::error("worldgen: cannot rename " + tmp + " to " + path);
        return false;
    }
    return true;
}

}  // namespace worldgen
