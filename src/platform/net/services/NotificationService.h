#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Shows a notification on the user's desktop now; it cannot hold one for later.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // False when no notification service answers.
    virtual bool show(const std::string& title, const std::string& message) = 0;

    // The desktop's service in a windowed run; a recorder in headless runs and tests.
    static NotificationService& current();
    static void install(std::unique_ptr<NotificationService> service);
};

// Keeps what it was asked to show.
class RecordingNotificationService : public NotificationService {
public:
    struct Shown {
        std::string title;
        std::string message;
    };
    bool show(const std::string& title, const std::string& message) override {
        shown.push_back({title, message});
        return true;
    }
    std::vector<Shown> shown;
};

}  // namespace engine
