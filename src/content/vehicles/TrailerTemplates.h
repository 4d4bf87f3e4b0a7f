#pragma once

#include <string>
#include <vector>

namespace engine {
struct TrailerTuning;
}

namespace content::vehicles {

enum class CargoKind { Box, Reefer, Tanker, Container, CarCarrier, Logs, FarmTractor, BuildingMaterial };

struct TrailerLook {
    const char* name;  // the missions' CargoType
    CargoKind kind;
    float r, g, b;     // main colour
};

const std::vector<TrailerLook>& trailerLooks();
// The trailer tuning of the truck that pulls `name`; null when no truck does.
const engine::TrailerTuning* trailerTuning(const std::string& name);
void registerTrailerTemplates();

}  // namespace content::vehicles
