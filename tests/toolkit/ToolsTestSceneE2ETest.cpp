/*
 * Plays the toolkit's test scene in a headless game, with button presses and keys coming from a
 * timed script and pictures from a real local server. The test prepares folders, server,
 * preferences and script first, since the game reads them when it starts and plays. It then steps
 * frames up to chosen moments between the scripted actions and checks the state there. Static
 * toolkit state and the temporary folder are cleared at the end, after the game is gone.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "launcher/Game.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/net/services/NotificationService.h"
#include "platform/render/Image.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/Button.h"
#include "toolkit/PromoServer.h"
#include "toolkit/VXBuildConfig.h"
#include "toolkit/VXButtonCloseInvoke.h"
#include "toolkit/VXMoreGames.h"
#include "toolkit/VXRateApp.h"
#include "toolkit/VXUrlOpener.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::string lowerPlatform() {
    std::string s = platformTargetName(VXBuildConfig::BUILD_PLATFORM);
    // The detour through unsigned char matters because tolower is undefined for negative char
    // values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The toolkit test scene as a player meets it: every button pressed, the more-games panel filled
// from a local server, closed with Escape, then opened again from its cache with the server gone.
TEST(ToolsTestSceneE2E, EveryButtonActs) {
    // The process id keeps test programs running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("haulier-toolscene-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path folder = root / "server" / lowerPlatform();
    fs::create_directories(folder);
    fs::create_directories(root / "prefs");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server can be asked for it.
    std::ofstream(folder / "version.txt") << "3";
    std::string config;
    for (int i = 0; i < 12; ++i) config += "https://games.example/" + std::to_string(i) + "\n";
    std::ofstream(folder / "config.txt") << config;
    for (const std::string& name : VXMoreGames::pictureNames())
        ASSERT_TRUE(writePng((folder / name).string(), Image(8, 8, {200, 40, 40, 255})));
    auto server = std::make_unique<PromoServer>(root / "server");
    ASSERT_TRUE(server->running());
    // Written only now because the address contains the port, which is known once the server runs.
    std::ofstream(root / "prefs" / "prefs.json")
        << "{\"" << VXMoreGames::kServerKey << "\": {\"type\": \"string\", \"value\": \"" << server->url() << "\"}}";
    // The gaps between these times are where the test looks: the panel is checked before 3.0, its
    // closing between 3.3 and 3.5, and the reopened one before 6.0.
    std::ofstream(root / "play.script") << "0.3 press /Canvas/Buttons/SendNotification\n"
                                           "0.4 press /Canvas/Buttons/RateApp\n"
                                           "0.5 press /Canvas/Buttons/SendEmail\n"
                                           "0.6 press /Canvas/Buttons/Dashboard\n"
                                           "0.7 press /Canvas/Buttons/RecordGameplay\n"
                                           "0.8 press /Canvas/Buttons/MoreGames\n"
                                           "3.0 key down Escape\n"
                                           "3.3 key up Escape\n"
                                           "3.5 press /Canvas/Buttons/MoreGames\n"
                                           "6.0 press /Canvas/Buttons/ReloadScene\n";

    auto recorder = std::make_unique<RecordingNotificationService>();
    RecordingNotificationService* shown = recorder.get();
    NotificationService::install(std::move(recorder));
    VXUrlOpener::headlessOpened().clear();
    Resources::setRoots({std::string(HAULIER_BIN_DIR) + "/assets", std::string(HAULIER_SOURCE_DIR) + "/assets"});
    launcher::LaunchOptions o;
    o.headless = true;
    o.scene = "VXToolsTestScene";
    o.prefsDir = root / "prefs";
    o.script = root / "play.script";
    {
        // The inner block ends the game before the services and static state it uses are reset
        // below.
        launcher::Game game(o);
        ASSERT_TRUE(game.start());
        // Drops what start-up logged, so the error count at the end covers only the play itself.
        Log::clear();
        Engine& e = game.engine();
        // A close button of our own on the scene, pressed by the same Escape.
        int closes = 0;
        GameObject* closeButton = e.world().createObject("CloseButton");
        closeButton->addComponent<Button>()->onClick().addListener([&closes] { ++closes; });
        closeButton->addComponent<VXButtonCloseInvoke>();
        // Takes a moment on the engine's clock, not a duration; a moment already past steps no
        // frame.
        auto until = [&](double seconds, bool settle) {
            while (e.time().realtimeSinceStartup < seconds) {
                game.stepFrame();
                // Downloads finish on their own thread; give them a moment between frames.
                if (settle) std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        };
        until(1.0, true);
        // Let the server answer all 16 requests before the frames go on towards the Escape.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The 16 are the version, the configuration and 14 pictures. No frame is stepped while
        // waiting.
        while (server->requests().size() < 16 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The log shows that a request has arrived, not that its answer has been received, hence
        // this extra pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Stops just short of the Escape at 3.0, while the panel is still open.
        until(2.9, true);
        ASSERT_TRUE(VXMoreGames::moreGamesShowing) << "the panel is open";
        auto* panel = e.world().findObjectOfType<VXMoreGames>();
        ASSERT_NE(panel, nullptr);
        int filled = 0;
        for (auto& slot : panel->images) filled += slot->sprite().has_value();
        EXPECT_EQ(filled, 12) << "the slots show the server's pictures";
        EXPECT_EQ(e.prefs().getInt("VXMOREGAMES_VERSION"), 3);

        until(3.4, false);
        EXPECT_FALSE(VXMoreGames::moreGamesShowing) << "Escape closed the panel";
        EXPECT_EQ(e.world().findObjectOfType<VXMoreGames>(), nullptr);
        EXPECT_EQ(closes, 1) << "held over several frames, the back key presses once";

        // Stopped before the frames reach the press at 3.5, so the second panel cannot get its
        // pictures from the server.
        server->stop();
        until(5.9, true);
        panel = e.world().findObjectOfType<VXMoreGames>();
        ASSERT_NE(panel, nullptr) << "opened again with the server gone";
        filled = 0;
        for (auto& slot : panel->images) filled += slot->sprite().has_value();
        EXPECT_EQ(filled, 12) << "from the cache";
        // Only the rating and mail buttons open an address; the other presses must add nothing.
        ASSERT_EQ(VXUrlOpener::headlessOpened().size(), 2u);
        EXPECT_EQ(VXUrlOpener::headlessOpened()[0], VXRateApp::kDefaultDesktopPage);
        EXPECT_EQ(VXUrlOpener::headlessOpened()[1].rfind("mailto:", 0), 0u);

        // The notification was asked for at 0.3 s and falls due near 5.3 s; the reload pressed at
        // 6.0 also needs time to pass through the loading scene.
        until(7.0, false);
        ASSERT_EQ(shown->shown.size(), 1u) << "the test notification, 5 s after its button";
        EXPECT_EQ(shown->shown[0].message, "Test Notification!");
        const auto& history = e.scenes().loadHistory();
        ASSERT_GE(history.size(), 3u);
        EXPECT_EQ(history[history.size() - 2], "LoadingScene");
        EXPECT_EQ(history.back(), "VXToolsTestScene") << "the reload button went through the loading scene";
        // Holds although the server vanished halfway: being offline must not be logged as an
        // error.
        EXPECT_EQ(Log::errorCount(), 0u);
    }
    // These are process-wide and outlive the game, so a later test would otherwise start with
    // them. The recorder dies here, and its pointer with it.
    NotificationService::install(nullptr);
    VXMoreGames::moreGamesCanvas.reset();
    VXMoreGames::moreGamesShowing = false;
    DeviceInfo::setPersistentDataPath({});
    server.reset();
    fs::remove_all(root);
}

}  // namespace
