#pragma once

namespace gameplay::parking {

// What the run's summary line reports about missions: completed (the end panel was shown during
// this run) and total_km (the stored "TOTAL_KM").
void markCompleted();
bool completedThisRun();
void resetRunStatus();
// Adds both fields to shared::RunSummary once per process.
void registerRunSummaryFields();

}  // namespace gameplay::parking
