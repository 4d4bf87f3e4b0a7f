#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

// The player's profile and the total-kilometres leaderboard on the platform's games service.
class VXSocial : public engine::Component {
public:
    std::string userName;
    bool userIsLoggedIn = false;

    // The games service is active on the Android and iOS targets only.
    static bool isActiveTarget();
    std::string GetLeaderBoardID() const;
    std::string TryGetUserName();
    std::string GetUserName();
    void Login();
    void ReportScore(std::int64_t score);
    void ShowLeaderboard() {}
    void Logout() {}
    void UpdateUserStats() {}

    void start() override;
};
