#pragma once

#include <string>

#include "platform/core/Component.h"

// Local notifications, which only Android builds schedule; elsewhere every call does nothing.
class VXLocalNotification : public engine::Component {
public:
    std::string fullClassName;
    std::string activityClassName;
};
