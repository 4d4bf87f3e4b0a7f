/*
 * Plans the delivery missions: each truck of the cargo table gets eleven legs around a fixed ring
 * of cities. The length of a leg comes from running the navigation code's own path finder and
 * guidance over the generated network, so the planned distance follows the same counting as that
 * guidance. A leg without a route is logged and still kept in the list.
 */
#include "Missions.h"

#include <algorithm>
#include <cmath>

#include "navigation/PathFinder.h"
#include "navigation/RouteGuidance.h"
#include "platform/core/Log.h"

namespace worldgen {

// The position in this table decides the truck's first city and its direction in planMissions, so
// reordering the rows changes the missions.
const std::vector<TruckCargo>& truckCargo() {
    static const std::vector<TruckCargo> table = {
        {"fastar4440", "TrailerFASTAR4440", "Caixas"},
        {"firerescue", "NONE", "Fire"},
        {"keewoodt680", "TrailerKEEWOODT680", "Wood"},
        {"keewoodw900", "TrailerKEEWOODW900", "Container"},
        {"linefreightercc", "TrailerLINEFREIGHTERCC", "Construcao"},
        {"linefreighterxl", "TrailerLINEFREIGHTERXL", "Caixas"},
        {"longfastarcargo", "TrailerLONGFASTARCARGO", "Container"},
        {"mechurban", "NONE", "Trash"},
        {"montsubishitow", "NONE", "Carro"},
        {"noscatpeperbelt", "NONE", "Construcao"},
        {"peperbelt386", "TrailerPEPERBELT386", "Diesel"},
        {"voltovn", "TrailerVOLTOVN", "Tractor"},
        {"longfastarrace", "TrailerLONGFASTARRACE", "Carro"},
    };
    return table;
}

std::string Mission::text() const {
    return "CargoType," + cargoType + "\nStationsList," + from + "," + to + "\nCargoImageType," + cargoImage +
           "\nTotalDistance," + std::to_string(totalDistance) + "\n";
}

float measureMissionKm(const std::vector<navigation::WaypointListItem>& network, const ParkingSpot& from,
                       const ParkingSpot& to, bool* reached) {
    using navigation::PathFinder;
    // path is static, so this replaces the network for all path finders and stays in place after
    // the call. It must be set before the lookups below, which index into it.
    PathFinder::path = network;
    PathFinder finder;
    navigation::RouteGuidance guidance(finder);
    // The two ends use different entries of targetIndex: the first of the departure spot and the
    // second of the arrival spot.
    finder.start = from.targetIndex[0];
    finder.end = to.targetIndex[1];
    // The measuring stand-in stands on the start waypoint looking at the one after it.
    const auto& start = PathFinder::path[static_cast<std::size_t>(finder.start)];
    navigation::TruckPose pose;
    pose.position = start.position;
    // A start waypoint without a successor gives no direction, so the pose keeps its default
    // forward.
    if (start.next >= 0)
        pose.forward = glm::normalize(PathFinder::path[static_cast<std::size_t>(start.next)].position - start.position);
    guidance.initialized = false;
    guidance.RecalculateRoute(pose, glm::vec3(0.0f));
    if (reached) *reached = !finder.finalPath.empty() && finder.finalPath.back() == finder.end && finder.pathFound();
    return guidance._TotalDistance;
}

std::vector<Mission> planMissions(const std::vector<navigation::WaypointListItem>& network,
                                  const std::vector<ParkingSpot>& parking) {
    // A round trip a haulier would drive, west to south to east to north and back.
    static const char* kTour[11] = {"PARIS",  "ZURICH", "MILAN",     "VENICE", "GRAZ",     "VIENNA",
                                    "PRAGUE", "BERLIN", "NUREMBERG", "MUNICH", "SALZBURGH"};
    // A city without a parking spot falls back to the first one, so the list must hold at least
    // one entry.
    auto spot = [&](const std::string& name) -> const ParkingSpot& {
        for (const ParkingSpot& p : parking)
            if (p.name == name) return p;
        return parking.front();
    };
    std::vector<Mission> out;
    const auto& trucks = truckCargo();
    for (std::size_t t = 0; t < trucks.size(); ++t) {
        const bool reverse = (t % 2) == 1;
        for (int i = 0; i < 11; ++i) {
            // Trucks at odd positions drive the ring backwards. For t = 1 the legs start at 1, 0,
            // 10 and so on; the added 11 is needed because -1 % 11 is -1 in C++ and would index
            // before the array.
            const int a = reverse ? ((static_cast<int>(t) - i) % 11 + 11) % 11 : (static_cast<int>(t) + i) % 11;
            const int b = reverse ? (a + 10) % 11 : (a + 1) % 11;
            Mission m;
            m.truck = trucks[t].truck;
            m.index = i;
            m.from = kTour[a];
            m.to = kTour[b];
            m.cargoType = trucks[t].trailer;
            m.cargoImage = trucks[t].cargoImage;
            bool reached = false;
            const float km = measureMissionKm(network, spot(m.from), spot(m.to), &reached);
            if (!reached) engine::Log::error("worldgen: no route from " + m.from + " to " + m.to);
            // Rounded to whole kilometres and kept at 1 or more, also for a leg where no route was
            // found.
            m.totalDistance = std::max(1, static_cast<int>(std::lround(km)));
            out.push_back(m);
        }
    }
    return out;
}

}  // namespace worldgen
