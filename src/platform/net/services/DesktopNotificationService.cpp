/*
 * Shows notifications through libnotify and holds the process's notification service. current()
 * picks a recorder or the desktop service on first use and keeps that choice until install()
 * replaces it; installing null makes the next current() choose again. Replacing a service destroys
 * it, so references obtained from current() end there.
 */
#include "platform/net/services/DesktopNotificationService.h"

#include <libnotify/notify.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<NotificationService>& installed() {
    static std::unique_ptr<NotificationService> service;
    return service;
}
}  // namespace

NotificationService& NotificationService::current() {
    auto& service = installed();
    if (!service) {
        const bool headless = !Engine::exists() || Engine::current().headless();
        if (headless) service = std::make_unique<RecordingNotificationService>();
        else service = std::make_unique<DesktopNotificationService>();
    }
    return *service;
}

void NotificationService::install(std::unique_ptr<NotificationService> service) { installed() = std::move(service); }

DesktopNotificationService::~DesktopNotificationService() {
    if (initialised_) notify_uninit();
}

bool DesktopNotificationService::show(const std::string& title, const std::string& message) {
    // Initialisation is tried again on each call until it succeeds, while the warning below is
    // logged once per object. If it fails, error stays null and the warning carries no detail.
    if (!initialised_) initialised_ = notify_init("haulier");
    bool shown = false;
    GError* error = nullptr;
    if (initialised_) {
        NotifyNotification* n = notify_notification_new(title.c_str(), message.c_str(), "haulier");
        shown = notify_notification_show(n, &error);
        g_object_unref(G_OBJECT(n));
    }
    if (!shown && !reportedMissing_) {
        reportedMissing_ = true;
        Log::warning(std::string("no desktop notification service answers") + (error ? std::string(": ") + error->message : "") +
                     "; notifications are not shown");
    }
    if (error) g_error_free(error);
    return shown;
}

}  // namespace engine
