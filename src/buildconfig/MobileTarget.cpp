#include "buildconfig/LinkedTarget.h"

// Android_GooglePlay
const std::uint32_t kLinkedPlatformTarget = 0;
