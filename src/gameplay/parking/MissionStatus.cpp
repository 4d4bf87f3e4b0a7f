/*
 * Keeps the run's completed flag in memory and adds it, with the stored distance, to the run
 * summary. The callback reads both values when it is called, not when it is registered.
 */
#include "gameplay/parking/MissionStatus.h"

#include <cmath>

#include "shared/RunSummary.h"
#include "platform/core/Engine.h"

namespace gameplay::parking {
namespace {
bool completed = false;
bool registered = false;
}  // namespace

void markCompleted() { completed = true; }
bool completedThisRun() { return completed; }
void resetRunStatus() { completed = false; }

void registerRunSummaryFields() {
    if (registered) return;
    registered = true;
    shared::RunSummary::addField([](nlohmann::json& j) {
        j["completed"] = completed;
        const float km = engine::Engine::current().prefs().getFloat("TOTAL_KM", 0.0f);
        // Rounds to three decimals, so 12.34567 is reported as 12.346.
        j["total_km"] = std::round(static_cast<double>(km) * 1000.0) / 1000.0;
    });
}

}  // namespace gameplay::parking
