#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "WorldTypes.h"

namespace worldgen {

struct Cell {
    int mask = 0;  // sides with a road (bit s = side s)
    RoadClass cls = RoadClass::None;
    CellKind kind = CellKind::Plain;
    bool mountain = false;  // inside the Alps
    bool reserved = false;  // a station's lot or its approach: through roads keep out
    int city = -1;          // station whose streets cover the cell
    int lotStation = -1;    // station whose parking lot fills the cell
};

struct Station {
    std::string name;
    double lon = 0, lat = 0;
    glm::ivec2 cell{0};     // centre of its streets
    glm::ivec2 lotCell{0};
    int lotSide = 0;        // side of the lot cell that joins the streets
};

// A road as the generator laid it out: the cells it runs through, for the map picture.
struct RoadPath {
    std::string name;
    RoadClass cls;
    std::vector<glm::ivec2> cells;
};

struct WorldLayout {
    std::uint32_t seed = 0;
    std::vector<Cell> cells;  // cell (i, j) at i + j * kGridI
    std::vector<Station> stations;
    std::vector<RoadPath> roads;

    Cell& at(int i, int j) { return cells[static_cast<std::size_t>(i + j * kGridI)]; }
    const Cell& at(int i, int j) const { return cells[static_cast<std::size_t>(i + j * kGridI)]; }
    static bool inside(int i, int j) { return i >= 0 && j >= 0 && i < kGridI && j < kGridJ; }
};

// Map projection: geographic degrees to the stored world frame (metres).
glm::vec3 project(double lon, double lat);
glm::vec2 unproject(glm::vec3 p);  // (lon, lat)

WorldLayout layoutWorld(std::uint32_t seed);

}  // namespace worldgen
