#pragma once

#include <functional>
#include <string>

class GameController;
namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The settings screens: options (a list of rows), controls (control mode and sensitivity),
// quality, and time and weather, reached from the garage and from the pause panel.
namespace content::ui::settings {

// The empty screens, hidden, each a window with its title and a "ButtonBack" in the top corner.
engine::GameObject* settingsPanel(engine::GameObject* parent, const std::string& name, const std::string& title);

// A row of the options panel under its "Rows" list: the title on the left; the row's control goes
// on the right (rowButton, or any control placed at the row's right half).
engine::GameObject* addOptionsRow(engine::GameObject& options, const std::string& name, const std::string& title);
// The usual row control: a button named "Button".
engine::Button* rowButton(engine::GameObject& row, const std::string& text, std::function<void()> onClick);

// Fills the four panels and wires their buttons, and the open buttons on the garage menu and the
// pause panel, to the gameplay controller's panel operations.
void buildSettingsScreens(GameController& controller, engine::GameObject& garageMenu, engine::GameObject& pausePanel);

}  // namespace content::ui::settings
