#pragma once

#include <cstdint>
#include <string>

enum class VXPlatformTarget : std::uint32_t {
    Android_GooglePlay = 0,
    Android_Amazon = 1,
    Android_BlackBerry = 2,
    Apple_iOS = 3,
    Apple_MacOSX = 4,
    HTML5_WebGL = 5,
    Windows_Store = 6,
    Linux_Desktop = 7,
};

enum class VXAndroidTexture : std::uint32_t {
    Android_DONT = 0, Android_ETC1 = 1, Android_ETC2 = 2, Android_DXT = 3, Android_PVRTC = 4, Android_ATC = 5,
    Android_ASTC = 6,
};

enum class VXAndroidProcessor : std::uint32_t { FAT = 0, ARMv7 = 1, x86 = 2 };

// The name of a target exactly as it travels on the wire (folder names on the promotion server).
const char* platformTargetName(VXPlatformTarget target);

// Build configuration: filled before first use from the target object the executable links.
struct VXBuildConfig {
    static const std::string BUILD_VERSION;
    static const std::string BUILD_CODE_VERSION;
    // Not const: tests switch targets to check both builds' behaviour.
    static VXPlatformTarget BUILD_PLATFORM;
    static bool SPLIT_ANDROID_BINARY;  // not const: tests try the split build's flow
    static const VXAndroidTexture ANDROID_TEXTURE;
    static const VXAndroidProcessor ANDROID_PROCESSOR;
    static const std::string FULL_BUNDLE_ID;
    static const std::string GPLAY_LEADERBOARD;
    static const std::string GPLAY_LEADERBOARD_APP_ID;
    static const std::string IOS_APPID;
    static const std::string MAC_PREMIUM_APPID;
    // The target linked into this executable, whatever BUILD_PLATFORM was switched to.
    static VXPlatformTarget linkedPlatform();
    static bool isDebugBuild();
};
