#include "buildconfig/LinkedTarget.h"

// Linux_Desktop
const std::uint32_t kLinkedPlatformTarget = 7;
