/*
 * Adds the state of the drive to the run's exit line. One registered callback looks up the menu,
 * truck, fuel gauge and route in the current world and writes what it finds as JSON. Most missing
 * objects give null rather than a dropped key, so a reader of the line can rely on the keys being
 * there.
 */
#include "gameplay/DrivingRunSummary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "controls/VehicleStandardInput.h"
#include "controls/hud/GPSInfos.h"
#include "gameplay/GameController.h"
#include "gameplay/MenuController.h"
#include "navigation/PathFinder.h"
#include "navigation/VXCityWelcome.h"
#include "shared/DrivingFlags.h"
#include "shared/RunSummary.h"
#include "shared/WorldFrame.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/DieselControl.h"

using namespace engine;

namespace gameplay::driving {

namespace {

// Rounded so that the line is the same on every machine; dividing the whole number keeps the
// printed value short (0.945, not 0.9450000000000001).
double rounded(double v, double scale) { return std::round(v * scale) / scale; }

void fill(Engine& engine, nlohmann::json& j) {
    World& w = engine.world();
    MenuController* menu = w.findObjectOfType<MenuController>(true);
    auto* reader = w.findObjectOfType<VehicleStandardInput>(true);
    VehicleController* vehicle = reader ? reader->target.get() : nullptr;
    // The reader's target may not be set yet; the vehicle on the reader's own object then stands
    // in.
    if (!vehicle && reader) vehicle = reader->getComponent<VehicleController>();

    std::string truck = menu ? menu->currentTruckName : std::string();
    // With no truck name from the menu, the vehicle's tuning id is used.
    if (truck.empty() && vehicle) truck = vehicle->tuningId;
    j["truck"] = truck.empty() ? nlohmann::json() : nlohmann::json(truck);
    if (shared::DrivingFlags::inGame && menu && !truck.empty())
        j["mission"] = truck + "/" + std::to_string(menu->currentMission);
    else
        j["mission"] = nullptr;
    if (vehicle) {
        // From m/s to km/h without the sign, to one decimal: -12.34 m/s gives 44.4.
        j["speed_kmh"] = rounded(std::abs(vehicle->speed()) * 3.6, 10.0);
        const vec3 p = shared::WorldFrame::toStored(vehicle->transform().position());
        j["position"] = {rounded(p.x, 100.0), rounded(p.y, 100.0), rounded(p.z, 100.0)};
    } else {
        j["speed_kmh"] = nullptr;
        j["position"] = nullptr;
    }
    auto* gauge = w.findObjectOfType<DieselControl>(true);
    j["fuel"] = gauge ? nlohmann::json(rounded(gauge->fuel(), 1000.0)) : nlohmann::json();

    // What the GPS panel shows: the limit ahead, the distance to go, the over-speed warning.
    auto* finder = w.findObjectOfType<navigation::PathFinder>(true);
    // The limit and the distance need a path with at least one waypoint, which also makes the
    // front() call below valid.
    const bool guiding = GameController::inGame && finder && !finder->correctedPath.empty();
    j["speed_limit_kmh"] = guiding ? nlohmann::json(std::floor(finder->correctedPath.front().waypointSpeed)) : nlohmann::json();
    j["route_km_left"] = guiding ? nlohmann::json(rounded(finder->guidance()._TotalDistance, 100.0)) : nlohmann::json();
    auto* gps = w.findObjectOfType<GPSInfos>(true);
    // Unlike its neighbours this is false, not null, when there is no GPS or no drive.
    j["overspeed"] = GameController::inGame && gps && gps->blickOverLimitSpeed;
    j["cities_welcomed"] = VXCityWelcome::welcomed();
}

}  // namespace

void addRunSummaryFields() {
    static bool added = false;
    if (added) return;
    added = true;
    // The lambda captures nothing and asks for the engine when it runs, so it reports the state at
    // that moment and holds no pointer from the time of registration.
    shared::RunSummary::addField([](nlohmann::json& j) { fill(Engine::current(), j); });
}

}  // namespace gameplay::driving
