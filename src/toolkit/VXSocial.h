#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Handle.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIEvent.h"
#include "platform/core/Component.h"
#include "toolkit/VXSocialUserScore.h"

namespace engine {
class GamesService;
}

// The player's profile and the total-kilometres leaderboard on the platform's games service.
// Active on the Android and iOS targets; every other target takes the inactive branches.
class VXSocial : public engine::Component {
public:
    // The texture reference of a picture: the picture itself and, when a renderer runs, its texture.
    struct Picture {
        engine::Image image;
        engine::TextureHandle texture;
        bool present() const { return !image.empty() || static_cast<bool>(texture); }
    };

    Picture userAvatar;
    Picture googleDefaultAvatar;
    std::string userName;
    bool userIsLoggedIn = false;
    engine::UIEvent<const Picture&, const std::string&> onUpdatedSocialInformation;

    static bool isActiveTarget();
    std::string GetLeaderBoardID() const;
    VXSocialUserScore GetUserHighScore() const;
    const Picture& GetUserAvatar();
    std::string GetUserName();
    const Picture& TryGetUserAvatar();
    std::string TryGetUserName();
    void NotifyUsernameAndAvatar(const Picture& _userAvatar, const std::string& _userName);
    void Login();
    void ReportScore(std::int64_t score);
    void ShowLeaderboard() {}
    void Logout() {}
    void UpdateUserStats() {}

    void start() override;

    // The service the active targets talk to: by default this machine's local service, kept under
    // DeviceInfo::persistentDataPath(). Tests may install their own (nullptr restores the default).
    static engine::GamesService& gamesService();
    static void setGamesService(std::unique_ptr<engine::GamesService> service);

private:
    void pollProfile();
    bool avatarTimerRunning_ = false;
    bool nameTimerRunning_ = false;
};
