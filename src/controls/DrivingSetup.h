#pragma once

namespace engine {
class GameObject;
}

// Where the game scene hands the driver controls their objects.
namespace driving {

// Adds the driver-control components (input reader, fuel, handbrake, cab, road check) to a truck
// built from its template.
void attachDriverControls(engine::GameObject& truck);
// Fills the driving HUD root with the pedals, arrows, steering wheel, handbrake, gear switch, fuel
// gauge and the reset and horn buttons.
void buildDrivingHUD(engine::GameObject& hud);
// Fills the refuel panel ("ButtonRefuelNow" under its first child).
void buildRefuelPanel(engine::GameObject& panel);

}  // namespace driving
