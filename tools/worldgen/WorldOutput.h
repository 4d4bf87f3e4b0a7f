#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "Missions.h"
#include "NetworkBuilder.h"
#include "Places.h"
#include "WorldLayout.h"

namespace worldgen {

// The cell table: grid size, origin and every cell in lst order (i + j * qtdeI).
nlohmann::json cellsToJson(const WorldLayout& world, const BuiltNetwork& net, const Places& places);
// Parking spots, garage point, traffic lights, stop signs, cities, mountains, fuel volumes, terrain.
nlohmann::json placesToJson(const WorldLayout& world, const Places& places);
// Per-template geometry for the content builder: carriageway centre lines, widths, signs, volumes.
nlohmann::json templatesToJson();

bool writeJsonFile(const std::string& path, const nlohmann::json& document);

}  // namespace worldgen
