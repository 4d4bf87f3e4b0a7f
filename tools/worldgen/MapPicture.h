#pragma once

#include <string>

#include "NetworkBuilder.h"
#include "Places.h"
#include "WorldLayout.h"

namespace worldgen {

// A picture of the whole map: land, water, borders, the Alps, cities, roads by class and the
// stations with their names. One pixel column per kMapPixelsPerCell-th of a cell, x east, z north up.
constexpr int kMapPixelsPerCell = 20;
bool writeMapPicture(const WorldLayout& world, const BuiltNetwork& net, const Places& places, const std::string& path);

}  // namespace worldgen
