#include "toolkit/ToolkitFixture.h"

#include "platform/net/services/NotificationService.h"
#include "platform/net/services/PermissionService.h"
#include "platform/ui/Press.h"
#include "toolkit/VXAndroidPermissions.h"
#include "toolkit/VXLocalNotification.h"
#include "toolkit/VXRateApp.h"
#include "toolkit/VXUrlOpener.h"

using namespace engine;

namespace {

// Replaces the process-wide notification service and clock for one test and puts them back in the
// destructor. The permission service and the split-binary flag are reset there too, which also
// cleans up after the derived PermissionFlow.
struct ServicesFixture : ToolkitFixture {
    // Not owned: the installed service holds the object, so this pointer is good only until
    // another service is installed.
    RecordingNotificationService* shown = nullptr;
    // Milliseconds; a delay given in seconds is therefore multiplied by 1000 before it is
    // compared.
    std::int64_t now = 1'000'000;
    // Copied by the member initialiser, which runs before the constructor body puts the test's
    // clock in place.
    std::function<std::int64_t()> savedClock = VXLocalNotification::deviceClock();
    ServicesFixture() {
        auto recorder = std::make_unique<RecordingNotificationService>();
        shown = recorder.get();
        NotificationService::install(std::move(recorder));
        // The lambda refers to this fixture, so the destructor has to take it out again before the
        // fixture is gone.
        VXLocalNotification::deviceClock() = [this] { return now; };
        VXUrlOpener::headlessOpened().clear();
        engine.world().createScene("Test", 0);
    }
    ~ServicesFixture() override {
        NotificationService::install(nullptr);
        VXLocalNotification::deviceClock() = savedClock;
        PermissionService::install(nullptr);
        VXBuildConfig::SPLIT_ANDROID_BINARY = false;
    }
    VXLocalNotification* notifications() {
        return engine.world().createObject("N")->addComponent<VXLocalNotification>();
    }
};

// An empty expected address means that the target opens nothing at all, which is checked through
// the size of the list and not by comparing texts.
TEST_F(ServicesFixture, ReviewLinkByTarget) {
    struct Case { VXPlatformTarget target; std::string opened; };
    const Case cases[] = {
        {VXPlatformTarget::Android_GooglePlay, "market://details?id=" + VXBuildConfig::FULL_BUNDLE_ID},
        {VXPlatformTarget::Apple_iOS, "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?"
                                      "pageNumber=0&sortOrdering=1&type=Purple+Software&mt=8&id&id=" + VXBuildConfig::IOS_APPID},
        {VXPlatformTarget::Linux_Desktop, VXRateApp::kDefaultDesktopPage},
        {VXPlatformTarget::Windows_Store, ""},
        {VXPlatformTarget::HTML5_WebGL, ""},
    };
    for (const Case& c : cases) {
        VXBuildConfig::BUILD_PLATFORM = c.target;
        // The list gathers across calls; without clearing it the second row would find two
        // entries.
        VXUrlOpener::headlessOpened().clear();
        VXRateApp::StartRateApp();
        if (c.opened.empty()) {
            EXPECT_TRUE(VXUrlOpener::headlessOpened().empty()) << platformTargetName(c.target);
        } else {
            ASSERT_EQ(VXUrlOpener::headlessOpened().size(), 1u) << platformTargetName(c.target);
            EXPECT_EQ(VXUrlOpener::headlessOpened()[0], c.opened);
        }
    }
}

TEST_F(ServicesFixture, FeedbackMailCarriesAnEscapedSubject) {
    // The space must become %20 because a plus sign in a mailto address is a literal plus. Letters
    // outside ASCII are escaped per UTF-8 byte, so one "Ä" gives two escapes.
    EXPECT_EQ(VXRateApp::MyEscapeURL("a b+c&d"), "a%20b%2Bc%26d");
    EXPECT_EQ(VXRateApp::MyEscapeURL("Ä"), "%C3%84");
    // The subject names the target, so it has to be chosen before the subject is built.
    VXBuildConfig::BUILD_PLATFORM = VXPlatformTarget::Android_GooglePlay;
    EXPECT_EQ(VXRateApp::feedbackSubject(), "[REVIEW] Haulier - Android GooglePlay - 1.0.5(10516)");
    VXRateApp::SendEmail();
    ASSERT_EQ(VXUrlOpener::headlessOpened().size(), 1u);
    const std::string mail = VXUrlOpener::headlessOpened()[0];
    // rfind with position 0 can match only at the start, so a result of 0 means that the address
    // begins with this text.
    EXPECT_EQ(mail.rfind(std::string("mailto:") + VXRateApp::kDefaultFeedbackMail + "?subject=%5BREVIEW%5D%20Haulier", 0), 0u) << mail;
    EXPECT_EQ(mail.find('+'), std::string::npos) << mail;
    EXPECT_EQ(mail.find(' '), std::string::npos) << mail;
}

// The clock starts at 1,000,000 and the delay is 5 s, so the notification is due at 1,005,000. At
// 1,004,999 nothing shows; one millisecond later it does, so the due time itself counts as due.
TEST_F(ServicesFixture, ScheduledNotificationWaitsInTheStoreUntilDue) {
    VXLocalNotification* n = notifications();
    n->SendNotification(27, 5, "Test Notification!");
    const auto list = n->scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].dueMs, now + 5000);
    EXPECT_EQ(list[0].content.title, "Haulier");
    now += 4999;
    EXPECT_EQ(n->showDue(), 0);
    now += 1;
    EXPECT_EQ(n->showDue(), 1);
    ASSERT_EQ(shown->shown.size(), 1u);
    EXPECT_EQ(shown->shown[0].message, "Test Notification!");
    EXPECT_TRUE(n->scheduled().empty()) << "shown once";

    // One left over from an earlier run shows at the next start.
    n->SendNotification(5, 1, "later");
    now += 60'000;
    // A second component stands for the next start of the game; the one frame after it lets it run
    // its start-up work.
    notifications();
    engine.stepFrames(1);
    EXPECT_EQ(shown->shown.size(), 2u);

    n->SendNotification(8, 1, "cancelled");
    n->CancelNotification(8);
    now += 5000;
    EXPECT_EQ(n->showDue(), 0);
}

// The stored number decides: 0 and 2 become 1 and schedule nothing, while 3 stays and puts one
// reminder a week ahead, 604,800 s or 604,800,000 ms.
TEST_F(ServicesFixture, WeeklyReminderOnlyWhereSomethingAskedForIt) {
    struct Case { int stored; int after; std::size_t scheduled; };
    const Case cases[] = {{0, 1, 0}, {2, 1, 0}, {3, 3, 1}};
    for (const Case& c : cases) {
        engine.prefs().setString(VXLocalNotification::kScheduledKey, "");
        // Set before the component exists, because it looks at this value during its first frame.
        engine.prefs().setInt("WEEKLY_NOTIFICATION", c.stored);
        VXLocalNotification* n = notifications();
        engine.stepFrames(1);
        EXPECT_EQ(engine.prefs().getInt("WEEKLY_NOTIFICATION"), c.after) << c.stored;
        const auto list = n->scheduled();
        ASSERT_EQ(list.size(), c.scheduled) << c.stored;
        if (c.scheduled) {
            EXPECT_EQ(list[0].content.id, VXLocalNotification::WEEKLY_NOTIFICATION);
            EXPECT_EQ(list[0].dueMs, now + 604800LL * 1000);
        }
    }
}

TEST_F(ServicesFixture, DamagedScheduleIsReportedNotFatal) {
    engine.prefs().setString(VXLocalNotification::kScheduledKey, "{not json");
    VXLocalNotification* n = notifications();
    // Cleared after the component is created, so the entry found below comes from reading the
    // schedule. Sending afterwards replaces the damaged text with a list of one.
    Log::clear();
    EXPECT_TRUE(n->scheduled().empty());
    EXPECT_TRUE(Log::contains(VXLocalNotification::kScheduledKey));
    n->SendNotification(1, 1, "fresh");
    EXPECT_EQ(n->scheduled().size(), 1u);
}

// Brings the startup scene to the point where its first permission request is open. The service
// must be installed and the split flag set before the scene loads, since the request goes out
// within the two frames.
struct PermissionFlow : ServicesFixture {
    StandInPermissionService* service = nullptr;
    PermissionFlow() {
        auto s = std::make_unique<StandInPermissionService>();
        // Leaves a request open until the test calls answer(), so the dialogs can be looked at in
        // between.
        s->grantAtOnce = false;
        service = s.get();
        PermissionService::install(std::move(s));
        VXBuildConfig::SPLIT_ANDROID_BINARY = true;
        engine.scenes().loadSceneNow(content::kStartupScene);
        engine.stepFrames(2);
    }
    bool active(const char* path) { return engine.world().find(path) != nullptr; }
};

TEST_F(PermissionFlow, RefusalThenGrantThroughTheAskButtonEndsInTheLoadingScene) {
    ASSERT_TRUE(service->waiting());
    EXPECT_TRUE(active("/Permissions/warning"));
    service->answer(false, "PERMISSION_DENIED");
    EXPECT_TRUE(active("/Permissions/askPermissionDialog"));
    EXPECT_FALSE(active("/Permissions/openSettingsDialog"));
    ASSERT_TRUE(press("/Permissions/askPermissionDialog/Ask"));
    // The first request came from loading the scene, the second from the Ask button.
    EXPECT_EQ(service->requests, 2);
    service->answer(true, "PERMISSION_GRANTED");
    engine.stepFrames(2);
    EXPECT_EQ(engine.scenes().activeSceneName(), content::kLoadingScene);
}

TEST_F(PermissionFlow, RefusedForGoodOpensTheSettingsAndAsksAgain) {
    service->answer(false, "PERMISSION_FOREVER_DENIED");
    EXPECT_FALSE(active("/Permissions/askPermissionDialog"));
    ASSERT_TRUE(press("/Permissions/openSettingsDialog/OpenSettings"));
    EXPECT_EQ(service->settingsOpenedFor, VXAndroidPermissions::packageName());
    // Slightly more than the one-second wait before the retry.
    engine.stepSeconds(1.1);
    EXPECT_EQ(service->requests, 2) << "asked again a second after the settings page";

    // Answers the second request, so the dialog is back before the settings page is made to fail.
    service->answer(false, "PERMISSION_FOREVER_DENIED");
    service->settingsOpen = false;
    Log::clear();
    ASSERT_TRUE(press("/Permissions/openSettingsDialog/OpenSettings"));
    engine.stepSeconds(1.1);
    EXPECT_EQ(service->requests, 2) << "no retry when the page cannot open";
    EXPECT_TRUE(Log::contains("settings page"));
    EXPECT_TRUE(active("/Permissions/openSettingsDialog"));
}

// The split flag keeps the value false here, so no permission step comes between startup and
// loading.
TEST_F(ServicesFixture, WholeBuildGoesStraightToTheLoadingScene) {
    engine.scenes().loadSceneNow(content::kStartupScene);
    engine.stepFrames(2);
    EXPECT_EQ(engine.scenes().activeSceneName(), content::kLoadingScene);
}

}  // namespace
