#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The mission text format: lines "key,value,value..." separated by line feeds.
namespace gameplay::missions {

inline constexpr int kNumberOfMissions = 11;

// Values of `key`: from its first occurrence to the line feed, trimmed, split at commas, key dropped.
std::vector<std::string> getParams(std::string_view key, std::string_view fullText);
// The text with the line of `key` replaced by key + "," + newKeyValue.
std::string setMissionParam(std::string_view key, std::string_view newKeyValue, std::string_view fullText);
// Writes a mission text into the development tree under `dataFolder`; false (logged) on a write error.
bool updateMissionFile(const std::string& fulltext, const std::string& truckName, int missionIndex,
                       const std::string& dataFolder);

// Resource path of a truck's mission.
std::string missionResource(std::string_view truck, int index);

// The values one mission needs, read and checked; a fault is logged with the resource and key.
struct MissionParams {
    std::string cargoType;
    std::string startStation;
    std::string destination;
    std::string cargoImageType;
    int totalDistance = 0;
};
std::optional<MissionParams> readMission(std::string_view resource, std::string_view text);

}  // namespace gameplay::missions
