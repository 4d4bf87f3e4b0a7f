/*
 * Loads the next scene in the background while a bar and a percentage follow its progress. awake
 * settles the quality level first, because start prints that level in the version label. start
 * then passes the static nextSceneName to StartLoad, which polls the load once a frame. Whoever
 * opens this scene sets the name beforehand; a blank one falls back to the scene at build index 2.
 */
#include "toolkit/VXLoadingScene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Quality.h"
#include "platform/core/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "toolkit/DownloadedPicture.h"
#include "toolkit/UIBitmapFont.h"
#include "toolkit/VXBuildConfig.h"
#include "toolkit/VXUrlOpener.h"

using namespace engine;

std::string VXLoadingScene::nextSceneName;
bool VXLoadingScene::showFeaturedGame = false;

namespace {
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n\v\f");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(b, e - b + 1);
}
}  // namespace

void VXLoadingScene::awake() {
    try {
        CheckAutoQuality();
        // Without a named target the featured game is switched off, and start then skips preparing
        // it.
        if (trim(nextSceneName).empty()) showFeaturedGame = false;
    } catch (const std::exception& e) {
        Log::error(std::string("VXLoadingScene: ") + e.what());
        // A failure while choosing the quality must not stop the loading, so a fixed level is set
        // instead.
        Engine::current().quality().setLevel(3, true);
    }
}

void VXLoadingScene::start() {
    // A second call would start a second load of the next scene.
    if (loadingStarted) return;
    loadingStarted = true;
    setPercentage("0%");
    setBarFill(0.0f);
    Engine& e = Engine::current();
    versionShown_ = "V" + VXBuildConfig::BUILD_VERSION + " (" + VXBuildConfig::BUILD_CODE_VERSION + ") Q" +
                    std::to_string(e.quality().level());
    if (UIBitmapFont* v = versionText.get()) v->setText(versionShown_);
    if (UIImage* f = featuredGame.get()) f->gameObject().setActive(false);
    if (showFeaturedGame) prepareFeaturedGame();
    startSequence(StartLoad(nextSceneName));
}

void VXLoadingScene::prepareFeaturedGame() {
    Engine& e = Engine::current();
    const std::string config = e.prefs().getString("VXMOREGAMES_CONFIG", "");
    if (!config.empty()) {
        // The first line of the stored config is this button's link. With no line break, find
        // returns npos and the whole text is taken.
        buttonURL = trim(config.substr(0, config.find('\n')));
        if (buttonURL.empty()) {
            if (UIImage* f = featuredGame.get())
                if (auto* b = f->getComponent<Button>()) b->setInteractable(false);
        }
    }
    // Only prepared: the panel stays hidden on this screen.
    if (auto picture = toolkit::downloaded_picture::loadCached(DeviceInfo::persistentDataPath() / "Featured-LOADING.jpg")) {
        featuredPictureLoaded_ = true;
        // The flag above is set even without a panel; the picture is moved into a sprite only when
        // there is one to take it.
        if (UIImage* f = featuredGame.get()) f->setSprite(toolkit::downloaded_picture::toSprite(std::move(*picture), {0.5f, 0.5f}));
    }
}

void VXLoadingScene::setPercentage(std::string text) {
    percentageShown_ = std::move(text);
    if (UIBitmapFont* p = percentage.get()) p->setText(percentageShown_);
}

void VXLoadingScene::setBarFill(float fill) {
    barFill_ = fill;
    if (UIImage* bar = imageBar.get()) bar->setFillAmount(fill);
}

void VXLoadingScene::showProgress(float progress) {
    // A report below the highest so far is ignored: after 0.5, a report of 0.3 still shows 50%.
    if (progress >= lastPercent_) lastPercent_ = progress;
    setPercentage(std::to_string(static_cast<int>(std::lround(lastPercent_ * 100.0f))) + "%");
    setBarFill(lastPercent_);
}

Sequence VXLoadingScene::StartLoad(std::string _sceneName) {
    Engine& e = Engine::current();
    // With a single scene in the build there is nothing to go on to, so the screen stays at 0%.
    if (e.scenes().sceneCountInBuild() <= 1) {
        Log::error("[VXTOOLS ERROR] Cena (1) não encontrada... só existe uma cena ativa no Build Settings!!");
        co_return;
    }
    co_await waitRealSeconds(0.35f);
    lastPercent_ = 0.0f;
    if (!trim(_sceneName).empty()) {
        load_ = e.scenes().loadSceneAsync(trim(_sceneName));
        // Cleared once used, so a later visit that sets no name does not load this scene again.
        // The parameter is a copy and is not affected.
        nextSceneName.clear();
    } else {
        load_ = e.scenes().loadSceneAsync(2);
    }
    if (!load_) co_return;
    while (!load_->isDone) {
        showProgress(load_->progress);
        co_await nextFrame();
    }
    // The loop ends as soon as the load is done, and the last progress shown may have been lower,
    // so the full value is set here.
    setPercentage("100%");
    setBarFill(1.0f);
    load_.reset();
    co_await nextFrame();
}

void VXLoadingScene::OpenFeatured() { VXUrlOpener::open(buttonURL); }

void VXLoadingScene::CheckAutoQuality() {
    // Any level other than the automatic one is left as it is.
    if (Engine::current().quality().level() == Quality::kAutomatic) SelectAutomaticQuality();
}

// Scores the device as processors (1 to 4) plus memory points (0 to 2), less a penalty for small
// screens and less one, held within 0 to 5. Four processors, 3000 MB left after graphics memory
// and a 1920x1080 screen give 4 + 2 - 0 - 1 = 5. Two processors, 600 MB and 1280x720 give 2 + 1 -
// 1 - 1 = 1.
void VXLoadingScene::SelectAutomaticQuality() {
    Engine& e = Engine::current();
    const DeviceInfo& d = e.device();
    const int cpus = std::clamp(d.processorCount, 1, 4);
    // System memory less graphics memory; a negative difference simply earns no points.
    const int vram = d.systemMemoryMB - d.graphicsMemoryMB;
    Log::info(std::to_string(d.systemMemoryMB));
    Log::info(std::to_string(d.graphicsMemoryMB));
    Log::info("vram: " + std::to_string(vram));
    Log::info("cpus: " + std::to_string(cpus));
    const int memoryPoints = vram >= 1024 ? 2 : (vram >= 512 ? 1 : 0);
    overallQuality = cpus + memoryPoints;
    const long pixels = static_cast<long>(d.screenWidth) * d.screenHeight;
    // The penalty for fewer than 307200 pixels; each larger step below lowers it by one.
    int penalty = 4;
    if (pixels >= 2073600) penalty = 0;
    else if (pixels >= 921600) penalty = 1;
    else if (pixels >= 614400) penalty = 2;
    else if (pixels >= 307200) penalty = 3;
    overallQuality = std::clamp(overallQuality - penalty - 1, 0, 5);
    e.quality().setLevel(overallQuality, true);
}
