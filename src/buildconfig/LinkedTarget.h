#pragma once

#include <cstdint>

// Defined by the one build-target object each executable links (DesktopTarget.cpp or
// MobileTarget.cpp): the platform value of the build, as a number of VXPlatformTarget.
extern const std::uint32_t kLinkedPlatformTarget;
