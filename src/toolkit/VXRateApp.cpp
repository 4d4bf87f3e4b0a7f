/*
 * Builds the review link and the feedback mail for the current build target and hands both to
 * VXUrlOpener. The target and the version come from VXBuildConfig, while the desktop page and the
 * mail address can be overridden in the preference store. SendEmail passes the subject through
 * MyEscapeURL, because it holds spaces and brackets that cannot stand raw in a link.
 */
#include "toolkit/VXRateApp.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "toolkit/VXBuildConfig.h"
#include "toolkit/VXUrlOpener.h"

using namespace engine;

namespace {
constexpr const char* kProductName = "Haulier";

// Falls back to the given default when no engine exists, so the links can be built before or
// without one.
std::string setting(const char* key, const char* fallback) {
    return Engine::exists() ? Engine::current().prefs().getString(key, fallback) : std::string(fallback);
}
}  // namespace

std::string VXRateApp::reviewLink() {
    switch (VXBuildConfig::BUILD_PLATFORM) {
        case VXPlatformTarget::Android_GooglePlay: return "market://details?id=" + VXBuildConfig::FULL_BUNDLE_ID;
        case VXPlatformTarget::Apple_MacOSX:
            return "macappstore://itunes.apple.com/WebObjects/MZUserPublishing.woa/wa/addUserReview?&id=" +
                   VXBuildConfig::MAC_PREMIUM_APPID;
        case VXPlatformTarget::Apple_iOS:
            return "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?pageNumber=0&"
                   "sortOrdering=1&type=Purple+Software&mt=8&id&id=" +
                   VXBuildConfig::IOS_APPID;
        case VXPlatformTarget::Linux_Desktop: return setting(kDesktopPageKey, kDefaultDesktopPage);
        // An empty link makes StartRateApp open nothing on the remaining targets.
        default: return {};
    }
}

void VXRateApp::StartRateApp() {
    const std::string link = reviewLink();
    switch (VXBuildConfig::BUILD_PLATFORM) {
        case VXPlatformTarget::Android_GooglePlay: Log::info("StartRateApp - GooglePlay"); break;
        case VXPlatformTarget::Apple_MacOSX: Log::info("StartRateApp - MacOSX"); break;
        case VXPlatformTarget::Apple_iOS: Log::info("StartRateApp - iOS iTunes Store"); break;
        default: break;
    }
    if (!link.empty()) VXUrlOpener::open(link);
}

std::string VXRateApp::feedbackSubject() {
    std::string platform = platformTargetName(VXBuildConfig::BUILD_PLATFORM);
    // Underscores become spaces for the reader of the mail: a name like Linux_Desktop would show
    // as Linux Desktop.
    for (char& c : platform)
        if (c == '_') c = ' ';
    return "[REVIEW] " + std::string(kProductName) + " - " + platform + " - " + VXBuildConfig::BUILD_VERSION + "(" +
           VXBuildConfig::BUILD_CODE_VERSION + ")";
}

void VXRateApp::SendEmail() {
    VXUrlOpener::open("mailto:" + setting(kFeedbackMailKey, kDefaultFeedbackMail) + "?subject=" +
                      MyEscapeURL(feedbackSubject()));
}

std::string VXRateApp::MyEscapeURL(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string formEncoded;
    // The byte is taken as unsigned; a negative char would give a negative index into hex below.
    for (unsigned char c : url) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '*';
        if (safe) formEncoded += static_cast<char>(c);
        else if (c == ' ') formEncoded += '+';
        else {
            formEncoded += '%';
            // High half first, then low half: '[' is 0x5B, so 5 and 11 pick '5' and 'B' and give
            // %5B.
            formEncoded += hex[c >> 4];
            formEncoded += hex[c & 15];
        }
    }
    // A literal plus is already %2B here, so a remaining '+' stands for a space. "a+b c" becomes
    // "a%2Bb+c" and then "a%2Bb%20c", which mail programs read correctly.
    std::string out;
    for (char c : formEncoded) {
        if (c == '+') out += "%20";
        else out += c;
    }
    return out;
}
