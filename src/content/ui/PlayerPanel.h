#pragma once

namespace engine {
class GameObject;
}

namespace content::ui {

// The garage's player panel for the mobile target: picture, name and score from the games
// service, and the record button. It hides itself on the desktop.
void buildPlayerPanel(engine::GameObject* menu);

}  // namespace content::ui
