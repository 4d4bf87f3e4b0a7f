#pragma once

namespace sound {

// Adds the sound fields to the run's exit line once per process: `engine_rpm` and `gear` of the
// truck's sound manager (null before it exists), `radio_station` ("OFF", "Classic", ...; null
// without a radio) and `voices_playing` (sources that sound now).
void addRunSummaryFields();

}  // namespace sound
