#pragma once

#include <string>

// The store's review page for this game and a pre-filled feedback mail.
class VXRateApp {
public:
    // Settings in the preference store; the desktop's page has no store, so it is the game's own.
    static constexpr const char* kDesktopPageKey = "VXRATEAPP_DESKTOP_PAGE";
    static constexpr const char* kDefaultDesktopPage = "https://haulier.example.org/review";
    static constexpr const char* kFeedbackMailKey = "VXRATEAPP_FEEDBACK_MAIL";
    static constexpr const char* kDefaultFeedbackMail = "feedback@haulier.example.org";

    static void StartRateApp();
    static void SendEmail();
    static std::string MyEscapeURL(const std::string& url);
    // The link StartRateApp opens on this target; empty where there is none.
    static std::string reviewLink();
    static std::string feedbackSubject();
};
