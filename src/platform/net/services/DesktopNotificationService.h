#pragma once

#include "platform/net/services/NotificationService.h"

namespace engine {

// The desktop notification service (libnotify over the session bus).
class DesktopNotificationService : public NotificationService {
public:
    ~DesktopNotificationService() override;
    bool show(const std::string& title, const std::string& message) override;

private:
    bool initialised_ = false;
    bool reportedMissing_ = false;
};

}  // namespace engine
