#include "content/world/WorldComponents.h"

namespace worldcontent {

void attachTileComponents(engine::GameObject&, const std::vector<engine::GameObject*>&, const std::vector<int>&) {}
void attachMountainComponents(engine::GameObject&) {}
void attachCityComponents(engine::GameObject&, engine::GameObject&, const std::string&) {}

}  // namespace worldcontent
