/*
 * Registers one summary callback that picks the first lights controller not marked as a traffic
 * car and writes its lamp states as JSON.
 */
#include "truck/LightsRunSummary.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "shared/RunSummary.h"
#include "truck/VehicleLightsController.h"

using namespace engine;

namespace truck {

void addLightsRunSummary() {
    // Later calls stop at this flag, so the field is registered only once.
    static bool added = false;
    if (added) return;
    added = true;
    shared::RunSummary::addField([](nlohmann::json& j) {
        const VehicleLightsController* truck = nullptr;
        // The search runs when the callback does, so no pointer to a truck is held from
        // registration onwards.
        for (const VehicleLightsController* l : Engine::current().world().findObjectsOfType<VehicleLightsController>(true))
            if (!l->isTrafficCar) {
                truck = l;
                break;
            }
        if (!truck) {
            j["lights"] = nullptr;
            return;
        }
        j["lights"] = {{"head", truck->headOn()},
                       {"brake", truck->brakeOn()},
                       {"reverse", truck->reverseOn()},
                       {"left", truck->leftBlinking()},
                       {"right", truck->rightBlinking()},
                       {"hazard", truck->hazardBlinking()}};
    });
}

}  // namespace truck
