#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Prefs;
}
class VXSocial;

namespace gameplay::parking {

inline constexpr int kLastMissionCounter = 10;

struct Credit {
    bool credited = false;                // counter advanced and distance added
    int counter = 0;                      // the truck's counter after the completion
    float totalKm = 0.0f;                 // "TOTAL_KM" after the completion
    std::optional<std::int64_t> reported;  // score handed to the leaderboard
};

// The progress step of a completed mission: below the last mission, advance the truck's counter
// (truckName + "_MISSIONS_OPEN"), add distanceKm to "TOTAL_KM", save the store and report the new
// total to the leaderboard (known high score + distance, else the stored total). Marks the run as
// completed. `social` may be null (no hub): nothing is reported then.
Credit creditCompletedMission(engine::Prefs& prefs, const std::string& truckName, float distanceKm, VXSocial* social);

}  // namespace gameplay::parking

class GameController;

namespace gameplay::parking {

// Steps 2 and 3 of the end of a mission, after the end panel is shown: credits the garage's current
// truck with currentDistanceMission and applies the handbrake (left applied if it already was).
Credit completeMission(GameController& controller);

}  // namespace gameplay::parking
