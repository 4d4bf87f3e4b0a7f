/*
 * Loads the map's cell table from text or from a parsed document. Text goes first to
 * scanCellTable; if that declines, the JSON library parses it and loadFromJson checks it key by
 * key. The readers below report a bad value by throwing TableError, which loadFromJson turns into
 * a log line and a false result. Cells are gathered in a local vector and moved into the grid at
 * the end.
 */
#include "world/VXGrid.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "world/VXGridScan.h"

using namespace engine;
using nlohmann::json;

namespace {

// Carries a message from the nested readers to the catch in loadFromJson. It has no standard base
// class, so it needs a handler of its own and must not escape this file.
struct TableError {
    std::string what;
};

// A number a float can hold: 1e39 would turn infinite.
bool isFloat(const json& j) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Checked as a double, before narrowing: casting a double beyond the float range is undefined.
    return std::isfinite(v) && std::fabs(v) <= double(FLT_MAX);
}

bool isPoint(const json& p) { return p.is_array() && p.size() == 3 && isFloat(p[0]) && isFloat(p[1]) && isFloat(p[2]); }

// Requires isPoint(p) to hold; nothing is checked again here.
vec3 pointOf(const json& p) {
    return {static_cast<float>(p[0].get<double>()), static_cast<float>(p[1].get<double>()), static_cast<float>(p[2].get<double>())};
}

// Only an absent key yields the fallback. A key that is present but malformed, null included,
// rejects the table.
vec3 readVec3(const json& cell, const char* key, vec3 fallback, std::size_t index) {
    auto it = cell.find(key);
    if (it == cell.end()) return fallback;
    if (!isPoint(*it)) throw TableError{"lst[" + std::to_string(index) + "]." + key + " is not three numbers"};
    return pointOf(*it);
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
    // The default is 1, not 0, so a cell without a scale does not shrink its tile to nothing.
    item.scala = readVec3(cell, "scala", vec3(1.0f), index);
    if (auto it = cell.find("textos"); it != cell.end()) {
        if (!it->is_string()) throw TableError{"lst[" + std::to_string(index) + "].textos is not a string"};
        item.textos = it->get<std::string>();
    }
    // The lengths of positions, sizes and the sign texts are not compared here; fillSigns refuses
    // a cell that falls short.
    if (auto it = cell.find("positions"); it != cell.end()) {
        if (!it->is_array()) throw TableError{"lst[" + std::to_string(index) + "].positions is not an array"};
        for (std::size_t k = 0; k < it->size(); ++k) {
            const json& p = (*it)[k];
            if (!isPoint(p))
                throw TableError{"lst[" + std::to_string(index) + "].positions[" + std::to_string(k) +
                                 "] is not three numbers"};
            item.positions.push_back(pointOf(p));
        }
    }
    if (auto it = cell.find("sizes"); it != cell.end()) {
        if (!it->is_array()) throw TableError{"lst[" + std::to_string(index) + "].sizes is not an array"};
        for (std::size_t k = 0; k < it->size(); ++k) {
            const json& n = (*it)[k];
            // A value written as 12.0 is a floating-point number to the parser and is refused.
            if (!n.is_number_integer() || n.get<std::int64_t>() < INT_MIN || n.get<std::int64_t>() > INT_MAX)
                throw TableError{"lst[" + std::to_string(index) + "].sizes[" + std::to_string(k) + "] is not an integer"};
            item.sizes.push_back(static_cast<int>(n.get<std::int64_t>()));
        }
    }
    item.offset = readVec3(cell, "offset", vec3(0.0f), index);
    // More lenient than the other keys: a value that is not an integer is ignored and the default
    // stays, but an integer too large for an int rejects the table.
    if (auto it = cell.find("qtde"); it != cell.end() && it->is_number_integer()) {
        if (it->get<std::int64_t>() < INT_MIN || it->get<std::int64_t>() > INT_MAX)
            throw TableError{"lst[" + std::to_string(index) + "].qtde is out of range"};
        item.qtde = static_cast<int>(it->get<std::int64_t>());
    }
    return item;
}

}  // namespace

bool VXGrid::load(std::string_view resourcePath) {
    const auto text = Resources::loadText(resourcePath);
    if (!text) {
        Log::error("VXGrid: cell table " + std::string(resourcePath) + " not found");
        return false;
    }
    // On false the general parser takes over and decides whether the table is bad, and why.
    if (scanCellTable(*text, lst, qtdeI, qtdeJ)) return true;
    // The last argument turns exceptions off, so broken text comes back as a discarded value
    // instead of throwing.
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
            // At most 32768 x 32768 = 1073741824 cells, so the index i + j * qtdeI fits an int.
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
        // The count must match exactly because item() indexes without a check: with qtdeI = 10,
        // cell (3, 2) is lst[23].
        if (cells->size() != expected)
            throw TableError{"lst holds " + std::to_string(cells->size()) + " cells, qtdeI x qtdeJ is " +
                             std::to_string(expected)};
        std::vector<VXGridItem> items;
        items.reserve(expected);
        for (std::size_t k = 0; k < cells->size(); ++k) items.push_back(readItem((*cells)[k], k));
        // Reached only after every cell was read. A throw before this point leaves the old cells
        // and counts, which have to change together.
        lst = std::move(items);
        qtdeI = ni;
        qtdeJ = nj;
        return true;
    } catch (const TableError& e) {
        Log::error("VXGrid: cell table " + std::string(sourceName) + ": " + e.what);
    } catch (const json::exception& e) {
        // Covers errors raised by the JSON library itself, so they also end in a log line and
        // false.
        Log::error("VXGrid: cell table " + std::string(sourceName) + ": " + e.what());
    }
    return false;
}
