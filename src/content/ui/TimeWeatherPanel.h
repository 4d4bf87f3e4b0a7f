#pragma once

namespace engine {
class GameObject;
}
class GameController;
class HUDWeatherChange;
class SkyTimeKeeper;

namespace content::ui {

// The date, time and weather screen inside its panel: an arrow pair per value, a button per
// weather kind, the device's time and the apply button. While driving, applying goes back to
// `returnTo` (the pause panel); in the garage it closes the screen the way the controller does.
void buildTimeAndWeatherPanel(engine::GameObject& panel, HUDWeatherChange* applier, SkyTimeKeeper* keeper,
                              GameController* controller, engine::GameObject* returnTo);

}  // namespace content::ui
