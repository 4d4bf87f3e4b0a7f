#include "world/VXGrid.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using namespace engine;
using nlohmann::json;

namespace {

struct TableError {
    std::string what;
};

vec3 readVec3(const json& cell, const char* key, vec3 fallback, std::size_t index) {
    auto it = cell.find(key);
    if (it == cell.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
        throw TableError{"lst[" + std::to_string(index) + "]." + key + " is not three numbers"};
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

VXGridItem readItem(const json& cell, std::size_t index) {
    if (!cell.is_object()) throw TableError{"lst[" + std::to_string(index) + "] is not an object"};
    VXGridItem item;
    item.position = readVec3(cell, "position", vec3(0.0f), index);
    if (auto it = cell.find("prefabName"); it != cell.end()) {
        if (!it->is_string()) throw TableError{"lst[" + std::to_string(index) + "].prefabName is not a string"};
        item.prefabName = it->get<std::string>();
    }
    item.eulerAngles = readVec3(cell, "eulerAngles", vec3(0.0f), index);
    item.scala = readVec3(cell, "scala", vec3(1.0f), index);
    if (auto it = cell.find("textos"); it != cell.end()) {
        if (!it->is_string()) throw TableError{"lst[" + std::to_string(index) + "].textos is not a string"};
        item.textos = it->get<std::string>();
    }
    if (auto it = cell.find("positions"); it != cell.end()) {
        if (!it->is_array()) throw TableError{"lst[" + std::to_string(index) + "].positions is not an array"};
        for (std::size_t k = 0; k < it->size(); ++k) {
            const json& p = (*it)[k];
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                throw TableError{"lst[" + std::to_string(index) + "].positions[" + std::to_string(k) +
                                 "] is not three numbers"};
            item.positions.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
    }
    if (auto it = cell.find("sizes"); it != cell.end()) {
        if (!it->is_array()) throw TableError{"lst[" + std::to_string(index) + "].sizes is not an array"};
        for (std::size_t k = 0; k < it->size(); ++k) {
            if (!(*it)[k].is_number_integer())
                throw TableError{"lst[" + std::to_string(index) + "].sizes[" + std::to_string(k) + "] is not an integer"};
            item.sizes.push_back((*it)[k].get<int>());
        }
    }
    item.offset = readVec3(cell, "offset", vec3(0.0f), index);
    if (auto it = cell.find("qtde"); it != cell.end() && it->is_number_integer()) item.qtde = it->get<int>();
    return item;
}

}  // namespace

bool VXGrid::load(std::string_view resourcePath) {
    const auto text = Resources::loadText(resourcePath);
    if (!text) {
        Log::error("VXGrid: cell table " + std::string(resourcePath) + " not found");
        return false;
    }
    const json document = json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        Log::error("VXGrid: cell table " + std::string(resourcePath) + " is not valid JSON");
        return false;
    }
    return loadFromJson(document, resourcePath);
}

bool VXGrid::loadFromJson(const json& document, std::string_view sourceName) {
    try {
        if (!document.is_object()) throw TableError{"the document is not an object"};
        auto count = [&](const char* key) {
            auto it = document.find(key);
            // Bounded so that qtdeI x qtdeJ stays far inside an int.
            constexpr std::int64_t kMaxCount = 1 << 15;
            if (it == document.end() || !it->is_number_integer() || it->get<std::int64_t>() <= 0 ||
                it->get<std::int64_t>() > kMaxCount)
                throw TableError{std::string(key) + " is missing or not a whole number from 1 to " + std::to_string(kMaxCount)};
            return static_cast<int>(it->get<std::int64_t>());
        };
        const int ni = count("qtdeI");
        const int nj = count("qtdeJ");
        auto cells = document.find("lst");
        if (cells == document.end() || !cells->is_array()) throw TableError{"lst is missing or not an array"};
        const std::size_t expected = static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj);
        if (cells->size() != expected)
            throw TableError{"lst holds " + std::to_string(cells->size()) + " cells, qtdeI x qtdeJ is " +
                             std::to_string(expected)};
        std::vector<VXGridItem> items;
        items.reserve(expected);
        for (std::size_t k = 0; k < cells->size(); ++k) items.push_back(readItem((*cells)[k], k));
        lst = std::move(items);
        qtdeI = ni;
        qtdeJ = nj;
        return true;
    } catch (const TableError& e) {
        Log::error("VXGrid: cell table " + std::string(sourceName) + ": " + e.what);
    } catch (const json::exception& e) {
        Log::error("VXGrid: cell table " + std::string(sourceName) + ": " + e.what());
    }
    return false;
}
