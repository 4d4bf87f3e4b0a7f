#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "world/VXGridItem.h"

// The map's cell table: cell (i, j) is lst[i + j * qtdeI]; lst[0]'s position is the grid origin.
class VXGrid : public engine::Component {
public:
    static constexpr float kCellSize = 300.0f;
    static constexpr std::string_view kDefaultCellTable = "world/cells.json";

    std::vector<VXGridItem> lst;
    int qtdeI = 0;
    int qtdeJ = 0;

    // Loads the cell table from a text resource. A bad table is logged with the resource name and
    // its key, and leaves the grid as it was.
    bool load(std::string_view resourcePath = kDefaultCellTable);
    bool loadFromJson(const nlohmann::json& document, std::string_view sourceName);

    bool contains(int i, int j) const { return i >= 0 && j >= 0 && i < qtdeI && j < qtdeJ; }
    const VXGridItem& item(int i, int j) const { return lst[static_cast<std::size_t>(i + j * qtdeI)]; }
    engine::vec3 origin() const { return lst.empty() ? engine::vec3(0.0f) : lst.front().position; }
};
