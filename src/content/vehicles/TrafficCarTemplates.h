#pragma once

#include <string>
#include <vector>

namespace content::vehicles {

// "TrafficCars/<type>" for every body type.
std::vector<std::string> trafficCarTypes();
void registerTrafficCarTemplates();

}  // namespace content::vehicles
