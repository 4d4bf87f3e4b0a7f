#pragma once

namespace gameplay::driving {

// Adds the driving fields to the run's exit line once per process: `truck` (identifier), `mission`
// ("<truck>/<index>" once a drive started, else null), `speed_kmh`, `position` (stored world
// frame, metres) and `fuel` (the tank's fill 0..1).
void addRunSummaryFields();

}  // namespace gameplay::driving
