#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "NetworkBuilder.h"
#include "WorldLayout.h"

namespace worldgen {

// A station's parking spot, as its ParkingEditor stores it.
struct ParkingSpot {
    std::string name;
    int targetIndex[2] = {-1, -1};  // route start here, route end here
    glm::vec3 spotPosition{0.0f};    // the spot object (centre of the lot volume), stored frame
    float spotYaw = 0.0f;
    float width = 1.0f, length = 1.0f;  // lot volume
    glm::vec3 position{0.0f};            // parking box holder, local to the spot
    int rotation = 0;                    // parking box holder's world yaw; forward = arrival direction
    float parkingWidth = 1.0f, parkingLength = 1.0f;
    glm::vec3 parkingPointWorld{0.0f};
};

struct TrafficLightRecord {
    int targetWaypointIndex = -1;
    glm::vec3 position{0.0f};  // local to the controller
    int rotation = 0;
};
struct TrafficLightJunction {
    glm::ivec2 cell{0};
    glm::vec3 position{0.0f};
    float time = 12.0f;
    int greenIndex = 0;
    std::vector<TrafficLightRecord> lights;
};

struct StopSign {
    glm::vec3 position{0.0f};   // the sign
    float yaw = 0.0f;
    int waypointIndex = -1;     // the stop line it stands at
    glm::vec3 triggerPosition{0.0f};
    glm::vec3 triggerSize{0.0f};
};

struct CityPlace {
    std::string prefabName;
    std::string cityName;
    glm::vec3 cityPosition{0.0f};
    glm::vec3 volumeSize{0.0f};
    glm::vec3 welcomePosition{0.0f};
};

struct MountainPlace {
    std::string name;  // template under "Montanhas/"
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    glm::vec3 scale{1.0f};
};

struct FuelVolume {
    glm::ivec2 cell{0};
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
};

struct SignText {
    std::string textos;  // "@" between signs, "|" between lines
    std::vector<glm::vec3> positions;
    std::vector<int> sizes;
};

struct SelectionPoint {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    float straightAhead = 0.0f;  // metres of straight road along +z from the point
};

struct Places {
    std::vector<ParkingSpot> parking;  // station order
    SelectionPoint selection;
    std::vector<TrafficLightJunction> trafficLights;
    std::vector<StopSign> stopSigns;
    std::vector<CityPlace> cities;
    std::vector<MountainPlace> mountains;
    std::vector<FuelVolume> fuel;
    std::vector<SignText> signs;  // per cell, lst order
};

Places placeEverything(const WorldLayout& world, const BuiltNetwork& net);

// Road distance in metres from every waypoint to waypoint `target`, following the links forward
// (curves counted along their samples); infinity where the target cannot be reached.
std::vector<float> distancesTo(const std::vector<navigation::WaypointListItem>& net, int target);

}  // namespace worldgen
