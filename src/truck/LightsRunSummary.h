#pragma once

namespace truck {

// Adds `lights` to the run summary: what is switched on on the player's truck at exit (null with
// no truck).
void addLightsRunSummary();

}  // namespace truck
