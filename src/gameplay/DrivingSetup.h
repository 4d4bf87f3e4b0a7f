#pragma once

namespace engine {
class GameObject;
}

// Where the game scene hands the driver controls their objects.
namespace gameplay::driving {

// Adds the driver-control components to a truck built from its template: input reader (disabled
// until the drive starts), reset, filling-station check, cab view, coasting drag, road check and the
// cab steering wheel; points the vehicle camera's cab hook at this truck.
void attachDriverControls(engine::GameObject& truck);
// Fills the driving HUD root: fuel gauge, handbrake toggle and hint, gear switch, reset, horn and
// engine buttons, and either the pedals, arrows and steering wheel (mobile) or the key hints.
void buildDrivingHUD(engine::GameObject& hud);
// Fills the refuel panel: a window as its first child with "ButtonRefuelNow".
void buildRefuelPanel(engine::GameObject& panel);
// Fills a settings panel with the two sensitivity sliders, their labels and Done / Reset.
void buildSensitivitySettings(engine::GameObject& panel);

}  // namespace gameplay::driving
