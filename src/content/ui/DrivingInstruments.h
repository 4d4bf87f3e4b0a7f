#pragma once

namespace engine {
class GameObject;
}

namespace content::ui {

// The driving HUD's instruments: speedometer and tachometer dials, the GPS panel with its over-speed
// warning, the HUD buttons (camera, GPS panel, hide) and the short loading cover.
void buildDrivingInstruments(engine::GameObject& hud);

}  // namespace content::ui
