/*
 * Drives the speed dial's number and needle from a repeating call every 0.05 s while the component
 * is enabled.
 */
#include "controls/hud/SpeedometerController.h"

#include <cmath>
#include <string>

#include "controls/hud/GPSReadouts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/vehicle/VehicleController.h"
#include "sound/VehicleAudio.h"

using namespace engine;

// The truck is found through its VehicleAudio, taking the controller on the same object. The
// result is null when either is missing, so callers must test it.
VehicleController* findTruckVehicle() {
    auto* audio = engine::world().findObjectOfType<VehicleAudio>(true);
    return audio ? audio->gameObject().getComponent<VehicleController>() : nullptr;
}

void SpeedometerController::onEnable() { invokeRepeating(&SpeedometerController::DoUpdate, 0.0f, 0.05f); }

void SpeedometerController::onDisable() { cancelInvoke(); }

void SpeedometerController::DoUpdate() {
    if (!target.get()) target = findTruckVehicle();  // the garage rebuilds the truck on every pick
    VehicleController* vehicle = target.get();
    if (!vehicle) return;
    currentSpeed = vehicle->speed() * 3.6f;
    // Rounds to nearest where the GPS panel rounds down, so 79.6 km/h reads 80 here and 79 there.
    // The needle uses the unrounded speed and moves smoothly between whole numbers.
    const long shown = std::lround(currentSpeed);
    if (shown < 0) return;  // reversing: the dial keeps its last forward reading
    if (Text* t = textSpeed.get()) t->setText(std::to_string(shown));
    if (UIImage* needle = imageNeedle.get()) {
        const float angle = controls::hud::speedometerNeedleDegrees(currentSpeed, maxDisplayedSpeed, needleOffset);
        needle->transform().setLocalRotation(math::fromEuler(vec3(0.0f, 0.0f, angle)));
    }
}
