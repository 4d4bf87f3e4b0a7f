/*
 * Signs the player in to the games service on the Android and iOS targets, gathers name and
 * picture, and remembers the latest score. start schedules Login; a successful sign-in reports a
 * remembered score and starts pollProfile, which repeats until a real name and a usable picture
 * have arrived. Either arrival is stored in the component and passed to the listeners through
 * NotifyUsernameAndAvatar. Two timer flags tell the poll what is still missing.
 */
#include "toolkit/VXSocial.h"

#include <charconv>

#include "platform/core/DeviceInfo.h"
#include "platform/core/Engine.h"
#include "platform/net/services/LocalGamesService.h"
#include "platform/render/RenderSystem.h"
#include "toolkit/VXBuildConfig.h"

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
std::unique_ptr<engine::GamesService>& installedService() {
    static std::unique_ptr<engine::GamesService> service;
    return service;
}
// True while a service given to setGamesService is in place; gamesService then leaves it alone
// whatever the data folder is.
bool serviceInstalledByTest = false;

// Strict decimal: anything but a whole 64-bit number reads as nothing.
std::optional<std::int64_t> parseScore(const std::string& text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // "42" gives 42. "42km" stops before the end and "+5" is not accepted by from_chars, so both
    // give nothing, as does a number too large for 64 bits.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone must leave here, since substr would throw on npos. For " Ann\n" the
    // first index is 1 and the last 3, so 3 characters are kept.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

engine::GamesService& VXSocial::gamesService() {
    auto& service = installedService();
    // The default service follows the data folder (tests and --prefs-dir move it).
    if (!serviceInstalledByTest) {
        auto* local = dynamic_cast<engine::LocalGamesService*>(service.get());
        // The cast also gives null when there is no service yet, so the first call creates one. A
        // folder change replaces the object, so callers should fetch the service anew rather than
        // keep the reference.
        if (!local || local->folder() != engine::DeviceInfo::persistentDataPath())
            service = std::make_unique<engine::LocalGamesService>(engine::DeviceInfo::persistentDataPath());
    }
    return *service;
}

void VXSocial::setGamesService(std::unique_ptr<engine::GamesService> service) {
    // The flag is read before the move empties the pointer. With nullptr both are cleared, and the
    // next gamesService call builds the default.
    serviceInstalledByTest = service != nullptr;
    installedService() = std::move(service);
}

bool VXSocial::isActiveTarget() {
    return VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Android_GooglePlay ||
           VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Apple_iOS;
}

std::string VXSocial::GetLeaderBoardID() const {
    if (VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Android_GooglePlay) return VXBuildConfig::GPLAY_LEADERBOARD;
    if (VXBuildConfig::BUILD_PLATFORM == VXPlatformTarget::Apple_iOS) return VXBuildConfig::FULL_BUNDLE_ID;
    return {};
}

// Returns a record with rank kNoRank when the target is inactive, the player is signed out or no
// positive rank is stored. Callers test the rank to know whether the score means anything.
VXSocialUserScore VXSocial::GetUserHighScore() const {
    VXSocialUserScore s;
    s.leaderboardID = GetLeaderBoardID();
    if (!isActiveTarget() || !gamesService().isSignedIn()) return s;
    engine::Prefs& prefs = engine::Engine::current().prefs();
    const int rank = prefs.getInt("VXSOCIAL_SCORE_RANK", 0);
    if (rank <= 0) return s;
    s.score_formatted = prefs.getString("VXSOCIAL_SCORE_FORMATTEDVALUE");
    // An unreadable stored value leaves score_number at 0 while the formatted text is still used.
    if (auto v = parseScore(prefs.getString("VXSOCIAL_SCORE_VALUE"))) s.score_number = *v;
    s.leaderboardID = prefs.getString("VXSOCIAL_SCORE_LEADERBOARD");
    s.date = prefs.getString("VXSOCIAL_SCORE_DATE");
    s.rank = rank;
    return s;
}

// A stored picture is returned without asking the service, even when it is the default one.
// pollProfile calls TryGetUserAvatar directly, which is how the default gets replaced later.
const VXSocial::Picture& VXSocial::GetUserAvatar() { return userAvatar.present() ? userAvatar : TryGetUserAvatar(); }

std::string VXSocial::GetUserName() { return userName.empty() ? TryGetUserName() : userName; }

std::string VXSocial::TryGetUserName() {
    if (!isActiveTarget()) return "User";
    engine::GamesService& service = gamesService();
    const std::string name = service.isSignedIn() ? trim(service.displayName()) : std::string();
    if (!name.empty()) {
        userName = name;
        // Clears the flag so that pollProfile stops asking for the name.
        nameTimerRunning_ = false;
        UpdateUserStats();
        userIsLoggedIn = true;
        NotifyUsernameAndAvatar(userAvatar, userName);
    } else {
        // A label to show meanwhile. The timer flag stays as it was, so a running poll goes on
        // trying for the real name.
        userName = "Google Play Games";
    }
    return userName;
}

const VXSocial::Picture& VXSocial::TryGetUserAvatar() {
    if (!isActiveTarget()) return googleDefaultAvatar;
    engine::GamesService& service = gamesService();
    // Mixing a call result with a temporary makes the conditional yield a temporary, which the
    // const reference keeps alive to the end of the method.
    const engine::Image& picture = service.isSignedIn() ? service.profilePicture() : engine::Image();
    if (picture.width > 0 && picture.height > 0) {
        const glm::u8vec4 first = picture.pixel(0, 0);
        // Compares pixels with the top left one and stops at the first difference. A 1 by 1
        // picture therefore counts as flat.
        bool varied = false;
        for (int x = 0; x < picture.width && !varied; ++x)
            for (int y = 0; y < picture.height && !varied; ++y) varied = picture.pixel(x, y) != first;
        // A flat picture is the service's placeholder: keep what we have and try again later.
        if (!varied) return userAvatar;
        userAvatar.image = picture;
        // The old texture belongs to the previous picture. Without a renderer it stays empty, and
        // present() still holds through the image.
        userAvatar.texture = {};
        if (engine::RenderSystem* render = engine::RenderSystem::current())
            userAvatar.texture = render->world().createTexture(picture);
        avatarTimerRunning_ = false;
        UpdateUserStats();
        userIsLoggedIn = true;
        NotifyUsernameAndAvatar(userAvatar, userName);
        return userAvatar;
    }
    userAvatar = googleDefaultAvatar;
    return userAvatar;
}

void VXSocial::NotifyUsernameAndAvatar(const Picture& _userAvatar, const std::string& _userName) {
    if (!isActiveTarget()) return;
    if (onUpdatedSocialInformation.listenerCount() == 0) return;
    // The argument may be a reference to userAvatar itself, which the next line can overwrite; the
    // copy keeps an absent picture absent for the handlers.
    const Picture avatar = _userAvatar;  // the handlers see the arguments as they came
    if (!avatar.present()) userAvatar = googleDefaultAvatar;
    onUpdatedSocialInformation.invoke(avatar, _userName);
}

void VXSocial::Login() {
    if (!isActiveTarget()) return;
    engine::GamesService& service = gamesService();
    if (service.isSignedIn()) return;
    // Sign-in may finish after this component is gone, so the callback goes through a Ref.
    engine::Ref<VXSocial> self(this);
    service.signIn([self](bool success) {
        VXSocial* social = self.get();
        if (!success || !social) return;
        const std::string last = engine::Engine::current().prefs().getString("LAST_SCORE_SENT");
        // Sends the score remembered by ReportScore, perhaps from a time when the player was
        // signed out. Zero, negative and unreadable values are skipped.
        if (auto v = parseScore(last); v && *v > 0) social->ReportScore(*v);
        // Set before the poll is scheduled, because pollProfile cancels itself when it finds both
        // flags clear.
        social->avatarTimerRunning_ = social->nameTimerRunning_ = true;
        social->invokeRepeating(&VXSocial::pollProfile, 2.0f, 15.0f);
    });
}

void VXSocial::pollProfile() {
    if (avatarTimerRunning_) TryGetUserAvatar();
    if (nameTimerRunning_) TryGetUserName();
    if (!avatarTimerRunning_ && !nameTimerRunning_) cancelInvoke();
}

void VXSocial::ReportScore(std::int64_t score) {
    if (!isActiveTarget()) return;
    engine::GamesService& service = gamesService();
    if (service.isSignedIn()) service.reportScore(score, GetLeaderBoardID(), nullptr);
    engine::Prefs& prefs = engine::Engine::current().prefs();
    const std::string text = std::to_string(score);
    // Remembered even when signed out, so the next Login can send it: 120 is kept as "120" and
    // reported after sign-in. An unchanged score causes no write.
    if (prefs.getString("LAST_SCORE_SENT") != text) prefs.setString("LAST_SCORE_SENT", text);
}

void VXSocial::start() {
    if (isActiveTarget()) invoke(&VXSocial::Login, 1.5f);
}
