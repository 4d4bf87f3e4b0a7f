#pragma once

class VXMinimap;

namespace engine {
class GameObject;
}

namespace content::ui {

// The GPS map's parts inside its HUD corner: the masked frame, the map picture, the route line and
// the truck arrow, lined up with this world's map picture.
void buildMinimap(VXMinimap& minimap, engine::GameObject& corner);

}  // namespace content::ui
