#include "toolkit/VXSocial.h"

#include "toolkit/VXBuildConfig.h"

bool VXSocial::isActiveTarget() {
    return VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Android_GooglePlay ||
           VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Apple_iOS;
}

std::string VXSocial::GetLeaderBoardID() const {
    if (VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Android_GooglePlay) return VXBuildConfig::GPLAY_LEADERBOARD;
    if (VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Apple_iOS) return VXBuildConfig::FULL_BUNDLE_ID;
    return {};
}

std::string VXSocial::TryGetUserName() {
    if (!isActiveTarget()) return "User";
    if (userName.empty()) userName = "Google Play Games";
    return userName;
}

std::string VXSocial::GetUserName() { return userName.empty() ? TryGetUserName() : userName; }

void VXSocial::Login() {
    if (!isActiveTarget() || userIsLoggedIn) return;
}

void VXSocial::ReportScore(std::int64_t) {
    if (!isActiveTarget()) return;
}

void VXSocial::start() {
    if (isActiveTarget()) invoke([this] { Login(); }, 1.5f);
}
