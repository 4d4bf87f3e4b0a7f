/*
 * Defines the build's version, platform and store identifiers. BUILD_PLATFORM starts equal to the
 * linked target but can be reassigned, while linkedPlatform goes back to the linked constant on
 * each call.
 */
#include "toolkit/VXBuildConfig.h"

#include "buildconfig/LinkedTarget.h"

const std::string VXBuildConfig::BUILD_VERSION = "1.0.5";
const std::string VXBuildConfig::BUILD_CODE_VERSION = "10516";
// The cast does not check the range; a number outside the enum ends up as "Unknown" in
// platformTargetName.
VXPlatformTarget VXBuildConfig::BUILD_PLATFORM = static_cast<VXPlatformTarget>(kLinkedPlatformTarget);
// While false, the permission step goes straight to the loading scene and its AskPermission and
// OpenSettings return at once.
bool VXBuildConfig::SPLIT_ANDROID_BINARY = false;
const VXAndroidTexture VXBuildConfig::ANDROID_TEXTURE = VXAndroidTexture::Android_ASTC;
const VXAndroidProcessor VXBuildConfig::ANDROID_PROCESSOR = VXAndroidProcessor::ARMv7;
// Publisher account identifiers; these name our store entries and are not secrets.
const std::string VXBuildConfig::FULL_BUNDLE_ID = "com.haulier.trucks";
const std::string VXBuildConfig::GPLAY_LEADERBOARD = "haulier_total_km";
const std::string VXBuildConfig::GPLAY_LEADERBOARD_APP_ID = "haulier";
const std::string VXBuildConfig::IOS_APPID = "haulier-ios";
const std::string VXBuildConfig::MAC_PREMIUM_APPID = "haulier-mac";

VXPlatformTarget VXBuildConfig::linkedPlatform() { return static_cast<VXPlatformTarget>(kLinkedPlatformTarget); }

// The answer is fixed by whether NDEBUG was defined when this source was compiled, whatever flags
// its callers use.
bool VXBuildConfig::isDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

// VXMoreGames lower-cases this name into a folder of its download address, so changing a string
// here changes where pictures are fetched from.
const char* platformTargetName(VXPlatformTarget target) {
    switch (target) {
        case VXPlatformTarget::Android_GooglePlay: return "Android_GooglePlay";
        case VXPlatformTarget::Android_Amazon: return "Android_Amazon";
        case VXPlatformTarget::Android_BlackBerry: return "Android_BlackBerry";
        case VXPlatformTarget::Apple_iOS: return "Apple_iOS";
        case VXPlatformTarget::Apple_MacOSX: return "Apple_MacOSX";
        case VXPlatformTarget::HTML5_WebGL: return "HTML5_WebGL";
        case VXPlatformTarget::Windows_Store: return "Windows_Store";
        case VXPlatformTarget::Linux_Desktop: return "Linux_Desktop";
    }
    return "Unknown";
}
