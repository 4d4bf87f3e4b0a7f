/*
 * Reads, edits and writes mission texts made of comma-separated lines, each found by its key.
 * readMission is the checked way in: it tests each key it needs, takes the values through
 * getParams and returns either a full set or nothing. getParams and setMissionParam report no
 * fault: an unknown key gives an empty list or the unchanged text. updateMissionFile stores
 * whatever text it is given, without parsing it first.
 */
#include "gameplay/MissionText.h"

#include <charconv>
#include <fstream>
#include <filesystem>

#include "platform/core/Log.h"

namespace gameplay::missions {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void fault(std::string_view resource, std::string_view key, std::string_view why) {
    engine::Log::error("mission " + std::string(resource) + ": key '" + std::string(key) + "' " + std::string(why));
}

}  // namespace

// The key is found as plain text, so the first match counts even inside a longer word. For
// "StationsList,BERLIN,PARIS" with a trailing carriage return, the trim drops the return, the
// split gives three parts and the result is {BERLIN, PARIS}. Blanks next to inner commas stay in
// the values.
std::vector<std::string> getParams(std::string_view key, std::string_view fullText) {
    const std::size_t at = fullText.find(key);
    if (key.empty() || at == std::string_view::npos) return {};
    std::string_view line = fullText.substr(at);
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = line.find(',', from);
        parts.emplace_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    // The loop above adds at least one part even for an empty line, so there is always a first
    // element to erase. A key without a comma therefore gives an empty list.
    parts.erase(parts.begin());
    return parts;
}

std::string setMissionParam(std::string_view key, std::string_view newKeyValue, std::string_view fullText) {
    std::string text(fullText);
    const std::size_t at = text.find(key);
    if (key.empty() || at == std::string::npos) return text;
    const std::string oldLine = text.substr(at, text.find('\n', at) - at);
    // The replacing loop goes on after the inserted text, because a new line may contain the old
    // one. Changing "TotalDistance,5" to "TotalDistance,50" would otherwise match its own result
    // again and never end.
    const std::string newLine = std::string(key) + "," + std::string(newKeyValue);
    // Every copy of the old line goes, as the format has no other way to tell them apart.
    for (std::size_t p = text.find(oldLine); p != std::string::npos; p = text.find(oldLine, p + newLine.size()))
        text.replace(p, oldLine.size(), newLine);
    return text;
}

bool updateMissionFile(const std::string& fulltext, const std::string& truckName, int missionIndex,
                       const std::string& dataFolder) {
    const std::filesystem::path file = std::filesystem::path(dataFolder) / "Trucks/Resources/Missions" / truckName /
                                       (std::to_string(missionIndex) + ".txt");
    std::error_code ec;
    // A failure here is not tested on its own: without the folder the stream cannot open, and the
    // check after closing reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << fulltext;
    // Closing flushes the buffer, so the check below also catches an error that shows up only at
    // the last write.
    out.close();
    if (!out) {
        engine::Log::error("updateMissionFile: cannot write " + file.string());
        return false;
    }
    return true;
}

std::string missionResource(std::string_view truck, int index) {
    return "Missions/" + std::string(truck) + "/" + std::to_string(index) + ".txt";
}

std::optional<MissionParams> readMission(std::string_view resource, std::string_view text) {
    auto values = [&](const char* key, std::size_t least) -> std::optional<std::vector<std::string>> {
        const std::size_t at = text.find(key);
        if (at == std::string_view::npos) {
            fault(resource, key, "is missing");
            return std::nullopt;
        }
        // Stricter than getParams, which also accepts a line that runs to the end of the text:
        // here even the last line needs its line feed.
        if (text.find('\n', at) == std::string_view::npos) {
            fault(resource, key, "has no line feed after it");
            return std::nullopt;
        }
        auto v = getParams(key, text);
        if (v.size() < least) {
            fault(resource, key, "has too few values");
            return std::nullopt;
        }
        return v;
    };
    auto cargo = values("CargoType", 1);
    auto stations = values("StationsList", 2);
    auto image = values("CargoImageType", 1);
    auto km = values("TotalDistance", 1);
    // All four lookups have run by now, so one pass logs the faults of every key, not just the
    // first.
    if (!cargo || !stations || !image || !km) return std::nullopt;
    MissionParams m;
    m.cargoType = (*cargo)[0];
    m.startStation = (*stations)[0];
    m.destination = (*stations)[1];
    m.cargoImageType = (*image)[0];
    const std::string& d = (*km)[0];
    const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), m.totalDistance);
    // Both tests are needed: ec catches text without a number and values too large for int, while
    // end catches leftovers, as in "812km", where parsing stops after 812.
    if (ec != std::errc() || end != d.data() + d.size()) {
        fault(resource, "TotalDistance", "is not a whole number: '" + d + "'");
        return std::nullopt;
    }
    return m;
}

}  // namespace gameplay::missions
