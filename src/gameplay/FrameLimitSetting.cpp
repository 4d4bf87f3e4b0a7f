/*
 * Reads, checks, cycles and names the frame cap, where 0 means no cap. A missing or out-of-range
 * setting counts as not stored, and the build's rate then applies.
 */
#include "gameplay/FrameLimitSetting.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace gameplay::frame_limit {
namespace {

constexpr std::array<int, 4> kChoices{30, 60, 120, 0};
constexpr int kHighest = 1000;

}  // namespace

std::span<const int> choices() { return kChoices; }

std::optional<int> stored(const engine::Prefs& prefs) {
    if (!prefs.hasKey(kKey)) return std::nullopt;
    const int fps = prefs.getInt(kKey, -1);
    if (fps < 0 || fps > kHighest) {
        // Read every frame: say it once per bad value.
        static std::optional<int> reported;
        // Only the last bad value is remembered, so a different one is logged again.
        if (reported == fps) return std::nullopt;
        reported = fps;
        engine::Log::error(std::string("settings: ") + kKey + " = " + std::to_string(fps) +
                           " is not a frame rate (0 to " + std::to_string(kHighest) + "); the build's rate is used");
        return std::nullopt;
    }
    return fps;
}

// Goes 30, 60, 120, 0 and back to 30. A rate outside the list, such as 45, also leads to 30.
int next(int current) {
    const auto at = std::find(kChoices.begin(), kChoices.end(), current);
    if (at == kChoices.end() || at + 1 == kChoices.end()) return kChoices.front();
    return *(at + 1);
}

// The flag wins over the stored cap, and the stored cap over the build's rate. The flag is
// returned unchecked.
int effective(std::optional<int> flag, const engine::Prefs& prefs, int targetFrameRate) {
    if (flag) return *flag;
    if (auto s = stored(prefs)) return *s;
    return std::max(targetFrameRate, 0);
}

std::string label(int fps) { return fps > 0 ? std::to_string(fps) + " FPS" : "UNCAPPED"; }

}  // namespace gameplay::frame_limit
