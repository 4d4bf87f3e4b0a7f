#pragma once

namespace engine {
class GameObject;
}

namespace content::ui {

// The HUD's city welcome label (VXHudWelcome), hidden until a city greets the player.
void buildCityWelcome(engine::GameObject& hud);

}  // namespace content::ui
