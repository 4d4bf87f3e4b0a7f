#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// The platform's permission request service: asks the player for the right to write shared
// storage and answers once, on the main thread, with (granted, message).
class PermissionService {
public:
    using Answer = std::function<void(bool granted, const std::string& message)>;
    virtual ~PermissionService() = default;
    virtual void requestWriteExternalStorage(Answer answer) = 0;
    // Opens the system's settings page of the application; false when it cannot.
    virtual bool openApplicationSettings(const std::string& packageName) = 0;

    static PermissionService& current();
    static void install(std::unique_ptr<PermissionService> service);
};

// The stand-in for platforms without such a service: a request waits until answer() is called
// (a test, or the desktop's own grant).
class StandInPermissionService : public PermissionService {
public:
    void requestWriteExternalStorage(Answer answer) override {
        ++requests;
        pending_ = std::move(answer);
        if (grantAtOnce) this->answer(true, "PERMISSION_GRANTED");
    }
    bool openApplicationSettings(const std::string& packageName) override {
        settingsOpenedFor = packageName;
        return settingsOpen;
    }
    bool waiting() const { return static_cast<bool>(pending_); }
    void answer(bool granted, const std::string& message) {
        if (!pending_) return;
        Answer a = std::move(pending_);
        pending_ = nullptr;
        a(granted, message);
    }

    bool grantAtOnce = true;
    bool settingsOpen = true;
    int requests = 0;
    std::optional<std::string> settingsOpenedFor;

private:
    Answer pending_;
};

}  // namespace engine
