/*
 * Adds the driver components a truck still lacks, so a repeated call adds nothing twice.
 */
#include "controls/DrivingSetup.h"

#include "controls/VehicleStandardInput.h"
#include "platform/core/GameObject.h"
#include "truck/DieselControl.h"

namespace driving {

void attachDriverControls(engine::GameObject& truck) {
    // A newly added reader starts disabled and has to be enabled before it drives the truck.
    if (!truck.getComponent<VehicleStandardInput>()) truck.addComponent<VehicleStandardInput>()->setEnabled(false);
    if (!truck.getComponent<DieselControl>()) truck.addComponent<DieselControl>();
}

void buildDrivingHUD(engine::GameObject&) {}

void buildRefuelPanel(engine::GameObject&) {}

}  // namespace driving
