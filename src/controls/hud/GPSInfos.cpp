/*
 * Refreshes the GPS panel from the truck's speed and the route finder. Two timers in update drive
 * it: AttInfos rewrites the readouts about 20 times a second, and BlinkOverLimit flips the warning
 * about twice a second. AttInfos decides whether the truck is over the limit, and the blink step
 * acts on that flag.
 */
#include "controls/hud/GPSInfos.h"

#include <cmath>
#include <string>

#include "controls/hud/GPSReadouts.h"
#include "controls/hud/SpeedometerController.h"
#include "navigation/PathFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

constexpr vec4 kRed{0.92f, 0.16f, 0.12f, 1.0f};
constexpr vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void setText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->setText(s);
}

void setColour(const Ref<Text>& t, vec4 c) {
    if (Text* text = t.get()) text->setColour(c);
}

}  // namespace

void GPSInfos::update() {
    timeToExecuteAttInfo += time().deltaTime;
    timeToExecuteBlinkOverLimit += time().deltaTime;
    // The timer restarts from zero and drops the excess, so a long frame gives one refresh and no
    // burst of catch-up calls.
    if (timeToExecuteAttInfo >= 0.05f) {
        timeToExecuteAttInfo = 0.0f;
        AttInfos();
    }
    if (timeToExecuteBlinkOverLimit >= 0.5f) {
        timeToExecuteBlinkOverLimit = 0.0f;
        BlinkOverLimit();
    }
}

void GPSInfos::AttInfos() {
    // An empty reference is looked up again on each refresh, so a truck or route finder that
    // appears later is picked up.
    if (!vehicleController.get()) vehicleController = findTruckVehicle();
    if (!pathFinder.get()) pathFinder = engine::world().findObjectOfType<navigation::PathFinder>();
    VehicleController* vehicle = vehicleController.get();
    navigation::PathFinder* finder = pathFinder.get();
    if (!vehicle || !finder) return;

    const float v = vehicle->speed() * 3.6f;
    truckSpeed = std::floor(v);
    const float d = finder->guidance()._TotalDistance;
    setText(truckSpeedTxt, controls::hud::truckSpeedText(v));
    setText(distanceTxt, controls::hud::distanceText(d));
    setText(timeTxt, controls::hud::timeText(d, v));

    // Without a route there is no road ahead to read a limit from: nothing is over it.
    const bool haveLimit = !finder->correctedPath.empty();
    currentSpeed = haveLimit ? std::floor(finder->correctedPath.front().waypointSpeed) : 0.0f;
    setText(speed, haveLimit ? std::to_string(static_cast<long>(currentSpeed)) : "-");

    // Both sides are whole numbers: 80.9 km/h against a limit of 80 compares 80 with 80 and raises
    // no warning, while 81 does.
    if (haveLimit && truckSpeed > currentSpeed) {
        setColour(speed, kRed);
        setColour(truckSpeedTxt, kRed);
        blickOverLimitSpeed = true;
    } else {
        setColour(speed, kBlack);
        setColour(truckSpeedTxt, kWhite);
        blickOverLimitSpeed = false;
        isActive = false;
        if (GameObject* o = overLimit.get()) o->setActive(false);
    }
}

void GPSInfos::BlinkOverLimit() {
    if (!blickOverLimitSpeed) return;
    // The phase starts false, so the first tick over the limit keeps the warning hidden and the
    // next one, half a second later, shows it.
    if (GameObject* o = overLimit.get()) o->setActive(isActive);
    isActive = !isActive;
}
