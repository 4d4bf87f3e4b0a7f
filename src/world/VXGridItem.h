#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

// One cell of the map: which road tile stands there, turned and scaled how, and the texts of the
// tile's road signs. Plain data, held by value in the grid's cell table.
struct VXGridItem {
    engine::vec3 position{0.0f};  // cell centre, stored world frame
    std::string prefabName;       // tile template "Pistas/" + name; empty: no tile
    engine::vec3 eulerAngles{0.0f};
    engine::vec3 scala{1.0f};
    // One group per sign separated by '@'; within a group one text per line separated by '|'.
    std::string textos;
    std::vector<engine::vec3> positions;  // per sign line, all signs' lines in order
    std::vector<int> sizes;               // same order
    engine::vec3 offset{0.0f};            // kept with the cell, unused at run time
    int qtde = 0;                         // kept with the cell, unused at run time
};
