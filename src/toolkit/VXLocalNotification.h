#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

// What a scheduled notification carries.
struct NotificationContent {
    std::int32_t id = 0;
    std::string activity;
    std::int64_t delayMs = 0;
    std::string title;
    std::string message;
    std::string ticker;
    int sound = 1, vibration = 1, lights = 1;
    std::string largeIcon = "app_icon";
    std::string smallIcon = "notify_icon_small";
    std::int32_t colour = 255 * 65536 + 68 * 256 + 68;
};

// Local notifications. The desktop's service can only show one now, so scheduled ones wait in
// the preference store and are shown once due, while the game runs and at its next start.
class VXLocalNotification : public engine::Component {
public:
    static constexpr std::int32_t WEEKLY_NOTIFICATION = 4657;
    static constexpr const char* kScheduledKey = "VXNOTIFICATIONS_SCHEDULED";

    std::string fullClassName;
    std::string activityClassName;

    void SendNotification(std::int32_t id, std::int64_t seconds, const std::string& message);
    void CancelNotification(std::int32_t id);

    void start() override;
    void update() override;

    struct Scheduled {
        NotificationContent content;
        std::int64_t dueMs = 0;  // on the device clock
    };
    std::vector<Scheduled> scheduled() const;
    // Shows and forgets those that are due; how many were shown.
    int showDue();
    // Milliseconds on the device clock; headless runs count from a fixed start so they replay.
    static std::function<std::int64_t()>& deviceClock();

private:
    void store(const std::vector<Scheduled>& list);
    float nextCheck_ = 0.0f;
};
