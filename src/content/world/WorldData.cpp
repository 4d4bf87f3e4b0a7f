#include "content/world/WorldData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using nlohmann::json;

namespace worldcontent {

namespace {

glm::vec3 vec3Of(const json& j) {
    if (!j.is_array() || j.size() < 3) throw std::runtime_error("expected [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

std::optional<json> loadJson(const char* path) {
    const auto text = engine::Resources::loadText(path);
    if (!text) {
        engine::Log::error(std::string("world content: resource ") + path + " not found");
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: ") + path + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

void readTemplates(WorldData& d) {
    const auto doc = loadJson("world/templates.json");
    if (!doc) return;
    try {
        d.cellSize = doc->value("cellSize", 300.0f);
        for (const json& t : doc->at("templates")) {
            TileLayout l;
            l.name = t.at("name").get<std::string>();
            l.roadClass = t.value("roadClass", std::string("country"));
            l.roadWidth = t.value("roadWidth", 10.0f);
            l.carriagewayOffset = t.value("carriagewayOffset", 3.5f);
            l.sides = t.value("sides", std::vector<int>{});
            for (const json& c : t.at("centreLines")) {
                CentreLine line;
                for (const json& p : c.at("points")) line.points.push_back(vec3Of(p));
                line.lanes = c.value("lanes", 1);
                line.laneDistance = c.value("laneDistance", 3.5f);
                line.crossing = c.value("crossing", false);
                l.centreLines.push_back(std::move(line));
            }
            for (const json& s : t.value("signs", json::array()))
                l.signs.push_back({vec3Of(s.at("position")), s.value("yaw", 0.0f), s.value("lines", 1)});
            for (const json& f : t.value("fuelVolumes", json::array()))
                l.fuelVolumes.push_back({vec3Of(f.at("position")), vec3Of(f.at("size"))});
            if (t.contains("tunnel")) {
                l.hasTunnel = true;
                l.tunnelFrom = t["tunnel"].value("from", -150.0f);
                l.tunnelTo = t["tunnel"].value("to", 150.0f);
                l.tunnelHeight = t["tunnel"].value("height", 7.0f);
            }
            if (t.contains("lotVolume")) {
                l.hasLot = true;
                l.lotVolume = {vec3Of(t["lotVolume"].at("position")), vec3Of(t["lotVolume"].at("size"))};
                l.parkingBox = {vec3Of(t["parkingBox"].at("position")), vec3Of(t["parkingBox"].at("size"))};
            }
            d.tiles.push_back(std::move(l));
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: world/templates.json: bad template entry: ") + e.what());
    }
}

void readCells(WorldData& d) {
    const auto doc = loadJson("world/cells.json");
    if (!doc) return;
    try {
        d.qtdeI = doc->at("qtdeI").get<int>();
        d.qtdeJ = doc->at("qtdeJ").get<int>();
        const json& lst = doc->at("lst");
        if (static_cast<int>(lst.size()) != d.qtdeI * d.qtdeJ) throw std::runtime_error("lst size is not qtdeI * qtdeJ");
        d.cells.reserve(lst.size());
        for (const json& c : lst) {
            Cell cell;
            cell.i = c.value("i", 0);
            cell.j = c.value("j", 0);
            cell.position = vec3Of(c.at("position"));
            cell.prefabName = c.value("prefabName", std::string());
            cell.yaw = vec3Of(c.at("eulerAngles")).y;
            d.cells.push_back(std::move(cell));
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: world/cells.json: ") + e.what());
        d.cells.clear();
        d.qtdeI = d.qtdeJ = 0;
    }
}

void readPlaces(WorldData& d) {
    const auto doc = loadJson("world/places.json");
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
            d.skyDomeRadius = (*doc)["skydome"].value("radius", 4000.0f);
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("world content: world/places.json: ") + e.what());
    }
}

}  // namespace

const TileLayout* WorldData::tile(const std::string& name) const {
    for (const TileLayout& t : tiles)
        if (t.name == name) return &t;
    return nullptr;
}

const Cell* WorldData::cell(int i, int j) const {
    if (i < 0 || j < 0 || i >= qtdeI || j >= qtdeJ) return nullptr;
    return &cells[static_cast<std::size_t>(i + j * qtdeI)];
}

const CityPlace* WorldData::city(const std::string& prefabName) const {
    for (const CityPlace& c : cities)
        if (c.prefabName == prefabName) return &c;
    return nullptr;
}

const WorldData& worldData() {
    static const WorldData data = [] {
        WorldData d;
        readTemplates(d);
        readCells(d);
        readPlaces(d);
        return d;
    }();
    return data;
}

}  // namespace worldcontent
