/*
 * Times the current drive and fills the end panel. The clock runs while a game is on and the panel
 * is hidden, holds its value once the panel shows, and restarts at zero with the next drive.
 */
#include "gameplay/EndMissionSummary.h"

#include <cmath>
#include <cstdio>

#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// Rounds before splitting, so 59.6 s gives 1:00 and not 0:60. Minutes run past 59, as there is no
// hours part.
std::string minutesAndSeconds(float seconds) {
    const long whole = std::lround(std::max(0.0f, seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", whole / 60, whole % 60);
    return buf;
}

// Negative, infinite and NaN distances are shown as 0 KM.
std::string kilometres(float km) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f KM", std::isfinite(km) ? std::max(0.0f, km) : 0.0f);
    return buf;
}

}  // namespace

void EndMissionSummary::update() {
    const GameObject* shown = panel.get();
    const bool ended = shown && shown->activeSelf();
    const bool driving = GameController::inGame && !ended;
    // A new drive starts the clock again.
    if (driving && !wasDriving_ && !ended) seconds_ = 0.0f;
    if (driving) seconds_ += time().deltaTime;
    wasDriving_ = driving;
    // Refilled each frame while the panel is up, so a total saved after it opened still appears.
    if (ended) fill();
}

void EndMissionSummary::fill() {
    if (Text* t = distance.get()) t->setText("DISTANCE " + kilometres(GameController::currentDistanceMission));
    if (Text* t = drivingTime.get()) t->setText("TIME " + minutesAndSeconds(seconds_));
    if (Text* t = totalKm.get()) t->setText("TOTAL " + kilometres(Engine::current().prefs().getFloat("TOTAL_KM", 0.0f)));
}
