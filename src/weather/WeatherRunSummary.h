#pragma once

namespace weather {

// Adds sky_hour, weather, rain, sun_elevation_deg and is_night to the run summary (once).
void registerRunSummaryFields();

}  // namespace weather
