#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// The generated world files the content is built to: tile layouts (templates.json), the cell
// table (cells.json) and the places (places.json). Loaded once from the resource store; a file
// that is missing or malformed is logged and reads as empty, so templates still build.
namespace content::world {

struct CentreLine {
    std::vector<glm::vec3> points;
    int lanes = 1;
    float laneDistance = 3.5f;
    bool crossing = false;
};

struct SignSlot {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    int lines = 1;
};

struct BoxVolume {
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
};

struct TileLayout {
    std::string name;
    std::string roadClass;  // "country", "motorway", "city"
    float roadWidth = 10.0f;
    float carriagewayOffset = 3.5f;
    std::vector<int> sides;  // 0 = +z, 1 = +x, 2 = -z, 3 = -x
    std::vector<CentreLine> centreLines;
    std::vector<SignSlot> signs;
    std::vector<BoxVolume> fuelVolumes;
    bool hasTunnel = false;
    float tunnelFrom = 0.0f, tunnelTo = 0.0f, tunnelHeight = 0.0f;
    bool hasLot = false;
    BoxVolume lotVolume, parkingBox;
};

struct Cell {
    int i = 0, j = 0;
    glm::vec3 position{0.0f};
    std::string prefabName;
    float yaw = 0.0f;
};

struct CityPlace {
    std::string prefabName;
    std::string cityName;
    glm::vec3 position{0.0f};
    glm::vec3 volumeSize{0.0f};
};

struct WorldData {
    float cellSize = 300.0f;
    std::vector<TileLayout> tiles;
    int qtdeI = 0, qtdeJ = 0;
    std::vector<Cell> cells;  // cell (i, j) at i + j * qtdeI
    std::vector<CityPlace> cities;
    std::vector<std::string> mountainNames;  // distinct, in first-use order
    glm::vec3 terrainPosition{0.0f};
    glm::vec3 terrainSize{0.0f};
    glm::vec3 skyDomePosition{150.0f, 0.0f, 150.0f};
    float skyDomeRadius = 4000.0f;

    const TileLayout* tile(const std::string& name) const;
    const Cell* cell(int i, int j) const;
    const CityPlace* city(const std::string& prefabName) const;
};

// Readers of one world file's text each. Bad data is logged naming the file and key; what could not
// be read stays empty.
void readTemplates(WorldData& d, std::string_view text);
void readCells(WorldData& d, std::string_view text);
void readPlaces(WorldData& d, std::string_view text);
// The three world files from the resources, read afresh.
WorldData readWorldData();
// The world files, loaded on first use.
const WorldData& worldData();

}  // namespace content::world
