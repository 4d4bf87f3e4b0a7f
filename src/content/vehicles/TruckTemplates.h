#pragma once

namespace content::vehicles {

inline constexpr const char* kTruckPath = "Trucks/";
// "Trucks/<id>" for the thirteen trucks of the tuning table.
void registerTruckTemplates();

}  // namespace content::vehicles
