#pragma once

#include <string>
#include <vector>

#include "Places.h"
#include "navigation/WaypointListItem.h"

namespace worldgen {

struct TruckCargo {
    const char* truck;
    const char* trailer;  // "NONE" for rigid trucks (no coupling joint)
    const char* cargoImage;
};
const std::vector<TruckCargo>& truckCargo();

struct Mission {
    std::string truck;
    int index = 0;
    std::string from, to;
    std::string cargoType, cargoImage;
    int totalDistance = 1;  // km
    std::string text() const;
};

// Route length in km as the garage measures it: the first route computation from the start
// spot's route start waypoint, counted as the guidance counts its remaining distance.
float measureMissionKm(const std::vector<navigation::WaypointListItem>& network, const ParkingSpot& from,
                       const ParkingSpot& to, bool* reached = nullptr);

// Each truck's eleven missions form one tour of the stations, the next starting where the last ended.
std::vector<Mission> planMissions(const std::vector<navigation::WaypointListItem>& network,
                                  const std::vector<ParkingSpot>& parking);

}  // namespace worldgen
