/*
 * Turns the three JSON world files into one WorldData and answers lookups in it. Small checked
 * converters throw with a message naming the bad value or key; each file's reader catches that,
 * logs it and decides what to keep. Tiles and places keep what was read before the error, while
 * the cell table is all or nothing because it is looked up by index. The cell table has a fast
 * scanner in front of the general JSON reader, which takes over whenever the scanner declines.
 */
#include "content/world/WorldData.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "world/VXGridScan.h"

using nlohmann::json;

namespace content::world {

namespace {

// Checks the range as a double before narrowing: 1e39 is a fine double but exceeds the largest
// float, about 3.4e38, so it is refused.
float floatOf(const json& j) {
    if (!j.is_number()) throw std::runtime_error("expected a number, not " + j.dump());
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) throw std::runtime_error("number out of range: " + j.dump());
    return static_cast<float>(v);
}

// Elements after the third are ignored.
glm::vec3 vec3Of(const json& j) {
    if (!j.is_array() || j.size() < 3) throw std::runtime_error("expected [x, y, z]");
    return {floatOf(j[0]), floatOf(j[1]), floatOf(j[2])};
}

// An optional number under `key`, checked, or the fallback when the key is absent.
float floatOr(const json& o, const char* key, float fallback) {
    // Only an absent key gives the fallback; a key present with null or text throws.
    const auto it = o.find(key);
    if (it == o.end()) return fallback;
    try {
        return floatOf(*it);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("'") + key + "': " + e.what());
    }
}

// Accepts JSON integers only, so 2.0 is refused because it parses as a floating-point number.
int intOf(const json& j, const char* key) {
    if (!j.is_number_integer() || j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX)
        throw std::runtime_error(std::string("'") + key + "': expected a whole number, not " + j.dump());
    return static_cast<int>(j.get<std::int64_t>());
}

int intOr(const json& o, const char* key, int fallback) {
    const auto it = o.find(key);
    return it == o.end() ? fallback : intOf(*it, key);
}

std::vector<int> intsOr(const json& o, const char* key) {
    std::vector<int> out;
    const auto it = o.find(key);
    if (it == o.end()) return out;
    if (!it->is_array()) throw std::runtime_error(std::string("'") + key + "': expected an array");
    for (const json& n : *it) out.push_back(intOf(n, key));
    return out;
}

// A box given as {"position": [...], "size": [...]} under `key`; the key names the error.
BoxVolume boxOf(const json& t, const char* key) {
    const auto it = t.find(key);
    if (it == t.end()) throw std::runtime_error(std::string("'") + key + "' is missing");
    try {
        return {vec3Of(it->at("position")), vec3Of(it->at("size"))};
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("'") + key + "': " + e.what());
    }
}

// qtdeI or qtdeJ: a positive whole number small enough that their product stays in range.
int gridCountOf(const json& doc, const char* key) {
    // Two counts of at most 32768 multiply to 2^30, so a cell index computed in int cannot
    // overflow.
    const auto it = doc.find(key);
    constexpr std::int64_t kMaxCount = 1 << 15;
    if (it == doc.end() || !it->is_number_integer() || it->get<std::int64_t>() <= 0 || it->get<std::int64_t>() > kMaxCount)
        throw std::runtime_error(std::string("'") + key + "' must be a whole number from 1 to " + std::to_string(kMaxCount));
    return static_cast<int>(it->get<std::int64_t>());
}

// Converts the parser's exception into a log line and an empty result, so a reader returns before
// touching its data.
std::optional<json> parseJson(std::string_view text, const char* path) {
    try {
        return json::parse(text);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: ") + path + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> loadText(const char* path) {
    auto text = engine::Resources::loadText(path);
    if (!text) engine::Log::error(std::string("world content: resource ") + path + " not found");
    return text;
}

}  // namespace

// A layout is appended only after all its fields have been read, so no half-filled tile gets in.
// The one try block spans the whole loop: if the second of three entries is bad, the first stays
// and the second and third are both lost.
void readTemplates(WorldData& d, std::string_view text) {
    const auto doc = parseJson(text, "world/templates.json");
    if (!doc) return;
    try {
        d.cellSize = floatOr(*doc, "cellSize", 300.0f);
        for (const json& t : doc->at("templates")) {
            TileLayout l;
            l.name = t.at("name").get<std::string>();
            l.roadClass = t.value("roadClass", std::string("country"));
            l.roadWidth = floatOr(t, "roadWidth", 10.0f);
            l.carriagewayOffset = floatOr(t, "carriagewayOffset", 3.5f);
            l.sides = intsOr(t, "sides");
            for (const json& c : t.at("centreLines")) {
                CentreLine line;
                for (const json& p : c.at("points")) line.points.push_back(vec3Of(p));
                line.lanes = intOr(c, "lanes", 1);
                line.laneDistance = floatOr(c, "laneDistance", 3.5f);
                line.crossing = c.value("crossing", false);
                l.centreLines.push_back(std::move(line));
            }
            for (const json& s : t.value("signs", json::array()))
                l.signs.push_back({vec3Of(s.at("position")), floatOr(s, "yaw", 0.0f), intOr(s, "lines", 1)});
            for (const json& f : t.value("fuelVolumes", json::array()))
                l.fuelVolumes.push_back({vec3Of(f.at("position")), vec3Of(f.at("size"))});
            if (t.contains("tunnel")) {
                l.hasTunnel = true;
                // Defaults apply only when a tunnel object is present; an empty one gives a 300 m
                // tunnel from -150 to 150, 7 high.
                l.tunnelFrom = floatOr(t["tunnel"], "from", -150.0f);
                l.tunnelTo = floatOr(t["tunnel"], "to", 150.0f);
                l.tunnelHeight = floatOr(t["tunnel"], "height", 7.0f);
            }
            if (t.contains("lotVolume")) {
                try {
                    // A lotVolume makes parkingBox required. Setting the flag before the boxes are
                    // read is harmless, because a throw discards the whole layout. The inner catch
                    // adds the template's name to the message.
                    l.hasLot = true;
                    l.lotVolume = boxOf(t, "lotVolume");
                    l.parkingBox = boxOf(t, "parkingBox");
                } catch (const std::exception& e) {
                    throw std::runtime_error("template '" + l.name + "': " + e.what());
                }
            }
            d.tiles.push_back(std::move(l));
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: world/templates.json: bad template entry: ") + e.what());
    }
}

namespace {

// The cell table as the world generator writes it, in one pass; false for anything the document
// reader below should see (and name what is wrong with).
bool readPlainCells(WorldData& d, std::string_view text) {
    std::vector<VXGridItem> items;
    std::vector<CellKeys> keys;
    int qtdeI = 0, qtdeJ = 0;
    // Every reason to decline is checked before d is written, so the general reader starts from
    // unchanged data. A cell without position or eulerAngles is declined here so that the other
    // path can report it.
    if (!scanCellTable(text, items, qtdeI, qtdeJ, &keys)) return false;
    for (const CellKeys& k : keys)
        if (!k.position || !k.eulerAngles) return false;
    d.qtdeI = qtdeI;
    d.qtdeJ = qtdeJ;
    d.cells.reserve(d.cells.size() + items.size());
    // items and keys run in parallel, one entry per cell. The name is moved out, so items must not
    // be read afterwards.
    for (std::size_t k = 0; k < items.size(); ++k)
        d.cells.push_back({keys[k].i, keys[k].j, items[k].position, std::move(items[k].prefabName), items[k].eulerAngles.y});
    return true;
}

}  // namespace

void readCells(WorldData& d, std::string_view text) {
    if (readPlainCells(d, text)) return;
    const auto doc = parseJson(text, "world/cells.json");
    if (!doc) return;
    try {
        if (!doc->is_object()) throw std::runtime_error("the document is not an object");
        d.qtdeI = gridCountOf(*doc, "qtdeI");
        d.qtdeJ = gridCountOf(*doc, "qtdeJ");
        const json& lst = doc->at("lst");
        // Lookup goes by place in this list, not by the i and j stored in each entry, so the list
        // must run through i first: with qtdeI = 3, entry 4 is cell (1, 1).
        if (!lst.is_array() || lst.size() != std::size_t(d.qtdeI) * std::size_t(d.qtdeJ))
            throw std::runtime_error("'lst' does not hold qtdeI x qtdeJ cells");
        d.cells.reserve(lst.size());
        for (const json& c : lst) {
            Cell cell;
            cell.i = intOr(c, "i", 0);
            cell.j = intOr(c, "j", 0);
            cell.position = vec3Of(c.at("position"));
            cell.prefabName = c.value("prefabName", std::string());
            cell.yaw = vec3Of(c.at("eulerAngles")).y;
            d.cells.push_back(std::move(cell));
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: world/cells.json: ") + e.what());
        // The counts were set before the cells were read, so they are reset too. Left as they
        // were, cell() would accept indices into an empty table.
        d.cells.clear();
        d.qtdeI = d.qtdeJ = 0;
    }
}

// Sections are read in the order cities, mountains, terrain, skydome, and an error ends the
// reading there. A bad mountain therefore keeps the cities but leaves terrain and sky dome at
// their defaults. The first two sections are required, the last two optional.
void readPlaces(WorldData& d, std::string_view text) {
    const auto doc = parseJson(text, "world/places.json");
    if (!doc) return;
    try {
        for (const json& c : doc->at("cities"))
            d.cities.push_back({c.at("prefabName").get<std::string>(), c.value("cityName", std::string()),
                                vec3Of(c.at("cityPosition")), vec3Of(c.at("volumeSize"))});
        for (const json& m : doc->at("mountains")) {
            const std::string name = m.at("name").get<std::string>();
            if (std::find(d.mountainNames.begin(), d.mountainNames.end(), name) == d.mountainNames.end())
                d.mountainNames.push_back(name);
        }
        if (doc->contains("terrain")) {
            d.terrainPosition = vec3Of((*doc)["terrain"].at("position"));
            d.terrainSize = vec3Of((*doc)["terrain"].at("size"));
        }
        if (doc->contains("skydome")) {
            d.skyDomePosition = vec3Of((*doc)["skydome"].at("position"));
            d.skyDomeRadius = floatOr((*doc)["skydome"], "radius", 4000.0f);
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: world/places.json: ") + e.what());
    }
}

// Linear search; with duplicate names the first wins. The pointer refers into the vector and lasts
// only until tiles is changed.
const TileLayout* WorldData::tile(const std::string& name) const {
    for (const TileLayout& t : tiles)
        if (t.name == name) return &t;
    return nullptr;
}

const Cell* WorldData::cell(int i, int j) const {
    // The bounds test guards the unchecked index below, and relies on cells holding qtdeI * qtdeJ
    // entries. With zero counts every lookup gives null.
    if (i < 0 || j < 0 || i >= qtdeI || j >= qtdeJ) return nullptr;
    return &cells[static_cast<std::size_t>(i + j * qtdeI)];
}

const CityPlace* WorldData::city(const std::string& prefabName) const {
    for (const CityPlace& c : cities)
        if (c.prefabName == prefabName) return &c;
    return nullptr;
}

// The files are independent: one that fails to load does not stop the others.
WorldData readWorldData() {
    WorldData d;
    if (auto text = loadText("world/templates.json")) readTemplates(d, *text);
    if (auto text = loadText("world/cells.json")) readCells(d, *text);
    if (auto text = loadText("world/places.json")) readPlaces(d, *text);
    return d;
}

// The result of the first call is final, including anything that failed to load, so the resources
// must be available before then. Pointers returned by its lookups stay valid for the rest of the
// program.
const WorldData& worldData() {
    static const WorldData data = readWorldData();
    return data;
}

}  // namespace content::world
