#pragma once

// What the run's summary line reports about the traffic. Counters of this run; the traffic
// system fills them.
namespace traffic {

struct TrafficStats {
    int active = 0;     // cars on the road now
    int spawned = 0;    // placements
    int contacts = 0;   // contacts between a car and a vehicle that is not a traffic car
    int overlaps = 0;   // pairs of cars found interpenetrating by more than kOverlapDepth
    int redPassed = 0;  // cars that reached a waypoint held at red after being told to stop
};

inline constexpr float kOverlapDepth = 0.3f;

TrafficStats& stats();
void resetStats();
// Adds the traffic fields to shared::RunSummary once per process.
void registerRunSummaryFields();

}  // namespace traffic
