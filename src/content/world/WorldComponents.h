#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Where the streamer's components go on the built content. Kept in one place so the content
// builders do not depend on which components exist yet.
namespace content::world {

// Tile marker on the root; a road sign component with one blank line per text line on each sign
// anchor, in slot order.
void attachTileComponents(engine::GameObject& root, const std::vector<engine::GameObject*>& signs,
                          const std::vector<int>& linesPerSign);
// Mountain marker on a mountain's root.
void attachMountainComponents(engine::GameObject& root);
// A built city's own components (its welcome point).
void attachCityComponents(engine::GameObject& root, engine::GameObject& welcome, const std::string& cityName);

}  // namespace content::world
