#pragma once

#include <cstdint>
#include <limits>
#include <string>

// A leaderboard record of the player as the social component knows it.
struct VXSocialUserScore {
    static constexpr std::int32_t kNoRank = std::numeric_limits<std::int32_t>::max();

    std::string score_formatted = "0";
    std::int64_t score_number = 0;
    std::string leaderboardID;
    std::int32_t rank = kNoRank;
    std::string date = currentLocalDate();

    // Local time as 2017-06-08T14:05:09Z.
    static std::string currentLocalDate();
};
