/*
 * Checks the loading scene's component in two ways: alone on an empty scene, for its progress
 * display and its choice of quality, and inside the real loading scene, for the start-up pass and
 * the featured game. The static fields naming the next scene and asking for the featured game are
 * inputs, so they are set before the scene loads.
 */
#include "toolkit/ToolkitFixture.h"

#include <filesystem>

#include "platform/core/DeviceInfo.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "toolkit/UIBitmapFont.h"
#include "toolkit/VXLoadingScene.h"

using namespace engine;

namespace {
// Puts the component on a bare object, without the texts and images that the real scene links to
// it.
struct LoadingFixture : ToolkitFixture {
    VXLoadingScene* loading = nullptr;
    LoadingFixture() {
        engine.world().createScene("Test", 0);
        loading = engine.world().createObject("L")->addComponent<VXLoadingScene>();
    }
};
}  // namespace

TEST_F(LoadingFixture, ProgressNeverMovesBack) {
    struct Step { float progress; const char* shown; };
    // The rows are one sequence on the same component, so their order matters: after 0.5 both 0.4
    // and 0.456 leave "50%" standing, and only 0.9 moves it on.
    const Step steps[] = {{0.2f, "20%"}, {0.5f, "50%"}, {0.4f, "50%"}, {0.456f, "50%"}, {0.9f, "90%"}};
    for (const Step& s : steps) {
        loading->showProgress(s.progress);
        EXPECT_EQ(loading->percentageShown(), s.shown) << s.progress;
    }
    EXPECT_FLOAT_EQ(loading->barFill(), 0.9f);
}

TEST_F(LoadingFixture, AutomaticQualityFromTheDevice) {
    struct Case { int cpus; int systemMB; int graphicsMB; int w; int h; int level; };
    const Case cases[] = {
        {4, 2048, 512, 1280, 720, 4},   // the worked example
        {8, 2048, 512, 1280, 720, 4},   // 8 processors count as 4
        {2, 900, 300, 800, 480, 0},     // clamped up from -1
        {4, 8192, 1024, 1920, 1080, 5},
        {1, 256, 0, 320, 240, 0},
    };
    for (const Case& c : cases) {
        // The device takes memory first and the processor count third, unlike the columns of the
        // table.
        engine.device() = {c.systemMB, c.graphicsMB, c.cpus, c.w, c.h};
        loading->SelectAutomaticQuality();
        EXPECT_EQ(engine.quality().level(), c.level) << c.cpus << " cpus, " << c.systemMB << " MB, " << c.w << "x" << c.h;
    }
}

TEST_F(ToolkitFixture, StartUpPassLoadsBuildIndexTwoWithoutTheFeaturedPanel) {
    VXLoadingScene::nextSceneName.clear();
    // Switched on deliberately: loading the scene in the start-up pass must switch it off again,
    // and that is checked before the first frame.
    VXLoadingScene::showFeaturedGame = true;
    engine.scenes().loadSceneNow(content::kLoadingScene);
    EXPECT_FALSE(VXLoadingScene::showFeaturedGame);
    auto* loading = engine.world().findObjectOfType<VXLoadingScene>();
    ASSERT_NE(loading, nullptr);
    engine.stepFrames(1);
    // The text ends in the quality level, so the level has to be chosen before the text is
    // composed.
    EXPECT_EQ(loading->versionShown(), "V1.0.5 (10516) Q" + std::to_string(engine.quality().level()));
    EXPECT_NE(engine.quality().level(), engine::Quality::kAutomatic) << "the automatic choice ran first";
    // The scene's own bitmap texts and bar carry what the component shows.
    ASSERT_NE(loading->versionText.get(), nullptr);
    EXPECT_EQ(loading->versionText->text(), loading->versionShown());
    ASSERT_NE(loading->percentage.get(), nullptr);
    EXPECT_EQ(loading->percentage->text(), "0%");
    // The text has at least 17 characters, so more than 10 children shows that letters were built,
    // without tying the test to the exact length.
    EXPECT_GT(loading->versionText->transform().child(0)->childCount(), 10) << "one character object per letter";
    ASSERT_NE(loading->featuredGame.get(), nullptr);
    EXPECT_FALSE(loading->featuredGame->gameObject().activeSelf());
    // One second of frames lets the load finish and the next scene become active.
    engine.stepSeconds(1.0);
    EXPECT_EQ(engine.scenes().activeSceneName(), content::kGameScene);
}

TEST_F(ToolkitFixture, FeaturedLinkAndPictureComeFromTheCache) {
    const auto data = std::filesystem::temp_directory_path() / ("haulier-featured-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::DeviceInfo::setPersistentDataPath(data);
    // The name ends in .jpg but the content is PNG, so the picture must be recognised by its
    // bytes. Cache folder, picture and link have to be ready before the scene loads.
    ASSERT_TRUE(engine::writePng((data / "Featured-LOADING.jpg").string(), engine::Image(40, 20, {9, 99, 199, 255})));
    // The link is the first line with its blanks trimmed; the second line must not reach the
    // button.
    engine.prefs().setString("VXMOREGAMES_CONFIG", "  https://example.org/game  \nsecond");
    VXLoadingScene::nextSceneName = content::kGameScene;
    VXLoadingScene::showFeaturedGame = true;
    engine.scenes().loadSceneNow(content::kLoadingScene);
    engine.stepFrames(1);
    auto* loading = engine.world().findObjectOfType<VXLoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->buttonURL, "https://example.org/game");
    ASSERT_NE(loading->featuredGame.get(), nullptr);
    EXPECT_TRUE(loading->featuredGame->getComponent<engine::Button>()->interactable());
    EXPECT_TRUE(loading->featuredPictureLoaded());
    ASSERT_TRUE(loading->featuredGame->sprite().has_value());
    EXPECT_FLOAT_EQ(loading->featuredGame->sprite()->rect.size.x, 40.0f) << "the picture's own size";
    EXPECT_FALSE(loading->featuredGame->gameObject().activeSelf()) << "prepared, not shown";
    // The path is taken back before the folder it points to is deleted.
    engine::DeviceInfo::setPersistentDataPath({});
    std::filesystem::remove_all(data);
}
