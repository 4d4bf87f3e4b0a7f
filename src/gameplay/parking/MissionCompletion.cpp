/*
 * Turns a finished mission into stored progress and leaves the truck braked. completeMission()
 * gathers the truck name, the distance and the social hub, lets creditCompletedMission() do the
 * bookkeeping on the preference store, and then applies the handbrake whether or not anything was
 * credited.
 */
#include "gameplay/parking/MissionCompletion.h"

#include <cmath>

#include "gameplay/parking/MissionStatus.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "toolkit/VXSocial.h"

namespace gameplay::parking {

Credit creditCompletedMission(engine::Prefs& prefs, const std::string& truckName, float distanceKm, VXSocial* social) {
    markCompleted();
    Credit c;
    const std::string key = truckName + "_MISSIONS_OPEN";
    c.counter = prefs.getInt(key, 0);
    c.totalKm = prefs.getFloat("TOTAL_KM", 0.0f);
    // Without a name the key would be just "_MISSIONS_OPEN", which belongs to no truck, so nothing
    // is written.
    if (truckName.empty()) {
        engine::Log::error("mission completed without a truck name: progress not stored");
        return c;
    }
    // A counter of 9 still advances to 10; from 10 on, neither distance nor score is added and
    // credited stays false.
    if (c.counter >= kLastMissionCounter) return c;
    if (!std::isfinite(distanceKm) || distanceKm < 0.0f) {
        engine::Log::error("mission completed with a bad distance " + std::to_string(distanceKm) + " km; 0 km credited");
        distanceKm = 0.0f;
    }
    // A counter below 0 can only come from a damaged store; count it as a fresh start.
    c.counter = std::max(c.counter, 0) + 1;
    prefs.setInt(key, c.counter);
    c.totalKm = prefs.hasKey("TOTAL_KM") ? prefs.getFloat("TOTAL_KM", 0.0f) + distanceKm : distanceKm;
    prefs.setFloat("TOTAL_KM", c.totalKm);
    prefs.save();
    c.credited = true;
    if (social) {
        const VXSocialUserScore best = social->GetUserHighScore();
        // A high score of 0 counts as unknown and falls back to the stored total. The cast drops
        // the fraction: a best of 120 plus 3.7 km reports 123.
        if (best.score_number != 0) c.reported = static_cast<std::int64_t>(static_cast<double>(best.score_number) + distanceKm);
        else if (c.totalKm != 0.0f) c.reported = static_cast<std::int64_t>(c.totalKm);
        if (c.reported) social->ReportScore(*c.reported);
    }
    return c;
}

}  // namespace gameplay::parking

#include "gameplay/GameController.h"
#include "gameplay/MenuController.h"
#include "platform/core/Engine.h"
#include "toolkit/VXTools.h"
#include "controls/VehicleStandardInput.h"
#include "truck/ToggleHandBrake.h"

namespace gameplay::parking {

namespace {

// A parked truck stays braked: a plain toggle would release a handbrake the player had applied.
void applyHandBrake(GameController& controller) {
    VehicleStandardInput* reader = controller.vehicleStandarInput.get();
    if (ToggleHandBrake* h = controller.toggleHandBrake.get()) {
        // Clear the input before the button call, so that the press starts from a released brake
        // and ends with it applied.
        if (reader) reader->handbrakeInput = 0.0f;
        h->ButtonHandBrakeDown();
        return;
    }
    if (reader) reader->handbrakeInput = 1.0f;
    ToggleHandBrake::isOnHandBrake = true;
}

}  // namespace

Credit completeMission(GameController& controller) {
    MenuController* menu = controller.menuController.get();
    // The controller's own menu reference comes first; the shared instance is the fallback, and
    // with neither the name stays empty.
    if (!menu) menu = MenuController::instance.get();
    const std::string truck = menu ? menu->currentTruckName : std::string();
    Credit c = creditCompletedMission(engine::Engine::current().prefs(), truck, GameController::currentDistanceMission,
                                      VXTools::Social());
    applyHandBrake(controller);
    return c;
}

}  // namespace gameplay::parking
