/*
 * Checks the hub component and its static helpers against a running engine: frame rate cap,
 * pausing, scene loads, preference reset and objects hidden by platform. Much of the state is
 * static, namely the build target, the remembered time scale and the next scene name, so it
 * outlives a single engine or loop pass. The tests therefore set it before the step that reads it.
 */
#include "toolkit/ToolkitFixture.h"

#include "platform/core/Templates.h"
#include "toolkit/VXLoadingScene.h"
#include "toolkit/VXRecGamePlay.h"
#include "toolkit/VXSocial.h"

using namespace engine;

TEST(VXBuildConfig, MobileTargetsAndFrameRateCap) {
    struct Case { VXPlatformTarget target; bool mobile; int fps; const char* name; };
    const Case cases[] = {
        {VXPlatformTarget::Android_GooglePlay, true, 30, "Android_GooglePlay"},
        {VXPlatformTarget::Android_Amazon, true, 30, "Android_Amazon"},
        {VXPlatformTarget::Android_BlackBerry, true, 30, "Android_BlackBerry"},
        {VXPlatformTarget::Apple_iOS, true, 30, "Apple_iOS"},
        {VXPlatformTarget::Apple_MacOSX, false, 60, "Apple_MacOSX"},
        {VXPlatformTarget::HTML5_WebGL, false, 60, "HTML5_WebGL"},
        {VXPlatformTarget::Windows_Store, true, 30, "Windows_Store"},
        {VXPlatformTarget::Linux_Desktop, false, 60, "Linux_Desktop"},
    };
    // The loop overwrites this static, so the value found here is put back after the last row.
    const VXPlatformTarget saved = VXBuildConfig::BUILD_PLATFORM;
    for (const Case& c : cases) {
        VXBuildConfig::BUILD_PLATFORM = c.target;
        EXPECT_EQ(VXTools::isMobilePlatform(), c.mobile) << c.name;
        EXPECT_STREQ(platformTargetName(c.target), c.name);
        // A new engine for each row, so the frame rate read below can't be left over from the row
        // before.
        Engine engine;
        content::registerAll(engine);
        engine.world().createScene("Test", 0);
        ASSERT_NE(VXTools::Instance(), nullptr);
        EXPECT_EQ(engine.time().targetFrameRate, c.fps) << c.name;
    }
    VXBuildConfig::BUILD_PLATFORM = saved;
    EXPECT_EQ(VXBuildConfig::linkedPlatform(), VXPlatformTarget::Linux_Desktop) << "the test runner links the desktop target";
}

TEST_F(ToolkitFixture, PauseRemembersTheScaleFromBeforeTheFirstPause) {
    engine.world().createScene("Test", 0);
    struct Case { float before; bool pauseTwice; bool pauseAtZero; float afterResume; };
    const Case cases[] = {
        {1.0f, false, false, 1.0f},
        {0.5f, true, false, 0.5f},   // a second pause keeps the scale of before the first
        {0.0f, false, true, 1.0f},   // nothing remembered but the initial 1
    };
    for (const Case& c : cases) {
        // Static, so a row could inherit it: with 0.5 left from the second row, the third would
        // resume at 0.5 instead of 1.
        VXTools::oldTimeScale = 1.0f;
        engine.time().timeScale = c.before;
        VXTools::PauseGame(true);
        // The scale is already 0 here; remembering it again would make the resume give 0 instead
        // of 0.5.
        if (c.pauseTwice) VXTools::PauseGame(true);
        EXPECT_EQ(engine.time().timeScale, 0.0f);
        EXPECT_TRUE(engine.audioPaused());
        VXTools::PauseGame(false);
        EXPECT_FLOAT_EQ(engine.time().timeScale, c.afterResume) << "scale before " << c.before;
        EXPECT_FALSE(engine.audioPaused());
    }
    // Differs from the remembered 1, so the check shows that resuming writes the scale even when
    // nothing was paused.
    engine.time().timeScale = 0.3f;
    VXTools::oldTimeScale = 1.0f;
    VXTools::PauseGame(false);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f) << "resume without a pause restores 1";
    VXTools::MuteAudio(true);
    EXPECT_TRUE(engine.audioPaused());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f) << "muting leaves time running";
    // Muting and pausing share the engine's one audio pause state, so a resume also ends a mute.
    VXTools::PauseGame(false);
    EXPECT_FALSE(engine.audioPaused());
}

TEST_F(ToolkitFixture, TheFirstHubWinsAndSurvivesSceneLoads) {
    // Building this scene creates a second hub, which competes with the one that already exists.
    engine.scenes().registerScene({"WithHub", 5, [](Scene&) {
        GameObject* extra = Templates::instantiate(world(), "VXTools");
        ASSERT_NE(extra, nullptr);
    }, {}});
    engine.world().createScene("Test", 0);
    VXTools* first = VXTools::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "VXTools");
    EXPECT_NE(VXTools::Social(), nullptr);
    EXPECT_NE(VXTools::RecordGameplay(), nullptr);
    EXPECT_NE(VXTools::LocalNotification(), nullptr);
    engine.scenes().loadScene("WithHub");
    // Gives the load and the removal of the second hub time to finish before the checks.
    engine.stepFrames(3);
    EXPECT_EQ(engine.scenes().activeSceneName(), "WithHub");
    EXPECT_EQ(VXTools::Instance(), first);
    // A count of one shows that the extra hub is gone, not merely passed over by Instance().
    EXPECT_EQ(engine.world().findObjectsOfType<VXTools>(true).size(), 1u);
    EXPECT_EQ(VXTools::Social(), first->_Social.get());
    EXPECT_FALSE(VXTools::RecordGameplay()->RecordingAvailable());
}

TEST_F(ToolkitFixture, LoadScenePassesThroughTheLoadingScene) {
    engine.scenes().loadSceneNow(content::kToolsTestScene);
    VXTools::LoadScene(content::kGameScene);
    engine.stepSeconds(1.5);
    const auto& history = engine.scenes().loadHistory();
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter history would
    // wrap around.
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(history[history.size() - 2], content::kLoadingScene);
    EXPECT_EQ(history.back(), content::kGameScene);
    EXPECT_TRUE(VXLoadingScene::nextSceneName.empty());
}

TEST_F(ToolkitFixture, DebugResetWipesThePreferencesOnlyInDebugBuilds) {
    engine.prefs().setInt("TOTAL_KM_TEST", 5);
    engine.world().createScene("Test", 0);
    // The reset flag is set before endCreation, while the hub is still being created, so that its
    // startup can act on it.
    engine.world().beginCreation();
    GameObject* o = engine.world().createObject("Hub");
    auto* hub = o->addComponent<VXTools>();
    hub->resetPlayerPrefsOnDebugMode = true;
    engine.world().endCreation();
    // The expected result follows the build: the key is gone in a debug build and still there in
    // any other.
    EXPECT_EQ(engine.prefs().hasKey("TOTAL_KM_TEST"), !VXBuildConfig::isDebugBuild());
}

TEST_F(ToolkitFixture, HidingComponentsFollowTheTarget) {
    for (bool mobile : {true, false}) {
        VXBuildConfig::BUILD_PLATFORM = mobile ? VXPlatformTarget::Android_GooglePlay : VXPlatformTarget::Linux_Desktop;
        engine.world().createScene("Test", 0);
        // Held by Ref because one of the two objects is destroyed during the step; the Ref then
        // tests false, where a raw pointer would dangle.
        Ref<GameObject> mobileOnly(engine.world().createObject("MobileOnly"));
        mobileOnly->addComponent<HideOnStandaloneVersion>();
        Ref<GameObject> desktopOnly(engine.world().createObject("DesktopOnly"));
        desktopOnly->addComponent<HideOnMobileVersion>();
        engine.stepFrames(1);
        EXPECT_EQ(static_cast<bool>(mobileOnly), mobile);
        EXPECT_EQ(static_cast<bool>(desktopOnly), !mobile);
    }
}
