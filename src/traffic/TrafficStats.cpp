/*
 * Holds the process-wide traffic counters and publishes them in the run summary. The callback
 * reads them when it is called, so it reports the values of that moment, and a reset does not
 * unregister it.
 */
#include "traffic/TrafficStats.h"

#include "shared/RunSummary.h"

namespace traffic {
namespace {
TrafficStats current;
bool registered = false;
}  // namespace

TrafficStats& stats() { return current; }
void resetStats() { current = {}; }

void registerRunSummaryFields() {
    if (registered) return;
    registered = true;
    shared::RunSummary::addField([](nlohmann::json& j) {
        j["traffic_active"] = current.active;
        j["traffic_spawned"] = current.spawned;
        j["traffic_contacts"] = current.contacts;
        j["traffic_overlaps"] = current.overlaps;
        j["traffic_red_passed"] = current.redPassed;
    });
}

}  // namespace traffic
