/*
 * Fills signs in two passes: the first proves that the cell has enough groups, parts, positions
 * and sizes, the second writes. Both passes must skip the same signs, or the running line index
 * would drift.
 */
#include "world/TileSigns.h"

using namespace engine;

bool splitPart(std::string_view text, char separator, std::size_t k, std::string_view& out) {
    std::size_t begin = 0;
    for (std::size_t part = 0;; ++part) {
        const std::size_t end = text.find(separator, begin);
        if (part == k) {
            // Empty parts count: "a@" has part 1, which is empty, but no part 2. The result is a
            // view into text and lives only as long as it.
            out = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
            return true;
        }
        if (end == std::string_view::npos) return false;
        begin = end + 1;
    }
}

bool fillSigns(const VXGridItem& item, const std::vector<Ref<Placa>>& placas) {
    // Check everything first, so a short cell leaves the signs whole.
    std::size_t lines = 0;
    std::string_view group, part;
    for (std::size_t k = 0; k < placas.size(); ++k) {
        const Placa* placa = placas[k].get();
        // A missing sign still uses up its group number, but no positions or sizes.
        if (!placa) continue;
        if (!splitPart(item.textos, '@', k, group)) return false;
        // If the last line's part exists, the earlier ones do too.
        if (!placa->textos.empty() && !splitPart(group, '|', placa->textos.size() - 1, part)) return false;
        lines += placa->textos.size();
    }
    if (item.positions.size() < lines || item.sizes.size() < lines) return false;

    // Runs on across signs: after a sign of two lines, the next sign's first line takes entry 2.
    std::size_t l = 0;
    for (std::size_t k = 0; k < placas.size(); ++k) {
        Placa* placa = placas[k].get();
        if (!placa) continue;
        splitPart(item.textos, '@', k, group);
        for (std::size_t m = 0; m < placa->textos.size(); ++m, ++l) {
            splitPart(group, '|', m, part);
            Texto& line = placa->textos[m];
            line.text.assign(part);
            line.position = item.positions[l];
            line.size = item.sizes[l];
        }
    }
    return true;
}
