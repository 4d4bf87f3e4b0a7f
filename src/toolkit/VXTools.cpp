/*
 * Keeps one hub object alive across scene loads and offers static access to its social,
 * notification and recording components. Instance finds or creates the hub, and awake registers
 * it, destroys duplicates and applies the run-wide settings. update measures real frame time, and
 * PauseGame shares oldTimeScale between a pause and the matching resume. The small components at
 * the end act on the platform split or quit the game.
 */
#include "toolkit/VXTools.h"

#include <malloc.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Templates.h"
#include "toolkit/VXBuildConfig.h"
#include "toolkit/VXLoadingScene.h"
#include "toolkit/VXLocalNotification.h"
#include "toolkit/VXRecGamePlay.h"
#include "toolkit/VXSocial.h"

using namespace engine;

Ref<VXTools> VXTools::_Instance;
float VXTools::oldTimeScale = 1.0f;
float VXTools::lastFrameTime = 0.0f;
float VXTools::realDeltaTime = 0.0f;

VXTools* VXTools::Instance() {
    // The quick path; once the Ref gives null, the search below runs again.
    if (VXTools* hub = _Instance.get()) return hub;
    World& w = world();
    VXTools* found = w.findObjectOfType<VXTools>(true);
    if (!found) {
        // With no hub in the world one is made from the template. If that yields no component the
        // result is null, so callers must check, as the accessors below do.
        GameObject* object = Templates::instantiate(w, "VXTools");
        found = object ? object->getComponent<VXTools>() : nullptr;
    }
    if (!found) return nullptr;
    _Instance = found;
    found->gameObject().setName("VXTools");
    return found;
}

VXSocial* VXTools::Social() {
    VXTools* hub = Instance();
    return hub ? hub->_Social.get() : nullptr;
}

VXLocalNotification* VXTools::LocalNotification() {
    VXTools* hub = Instance();
    return hub ? hub->_LocalNotification.get() : nullptr;
}

VXRecGamePlay* VXTools::RecordGameplay() {
    VXTools* hub = Instance();
    return hub ? hub->_RecordGameplay.get() : nullptr;
}

void VXTools::LoadScene(const std::string& newScene) {
    // The target scene is not loaded here: its name is left for the loading scene, and must be set
    // before that scene starts.
    VXLoadingScene::nextSceneName = newScene;
    VXLoadingScene::showFeaturedGame = true;
    Engine::current().scenes().loadScene("LoadingScene");
}

bool VXTools::isMobilePlatform() {
    const auto value = static_cast<std::uint32_t>(VXBuildConfig::BUILD_PLATFORM);
    // Works on the raw numbers 0 to 3 and 6, so renumbering or adding targets in the enum means
    // checking this test.
    return value < 4 || value == 6;
}

void VXTools::PauseGame(bool pause) {
    Engine& e = Engine::current();
    e.setAudioPaused(pause);
    if (pause) {
        // A second pause finds the scale at 0 and must not store it. From 1.5, two pauses keep 1.5
        // and the resume restores it.
        if (!math::approximately(e.time().timeScale, 0.0f)) oldTimeScale = e.time().timeScale;
        e.time().timeScale = 0.0f;
    } else {
        // Guards against resuming into a standstill when the remembered scale is 0.
        if (math::approximately(oldTimeScale, 0.0f)) oldTimeScale = 1.0f;
        e.time().timeScale = oldTimeScale;
    }
}

// Uses the same engine switch as PauseGame, so the later call of the two decides whether audio
// runs.
void VXTools::MuteAudio(bool mute) { Engine::current().setAudioPaused(mute); }

void VXTools::awake() {
    // A scene that brings its own hub loses it here, before the settings below are applied a
    // second time.
    if (VXTools* first = _Instance.get(); first && first != this) {
        gameObject().destroy();
        return;
    }
    _Instance = this;
    Engine& e = Engine::current();
    if (VXBuildConfig::isDebugBuild() && resetPlayerPrefsOnDebugMode) {
        e.prefs().save();
        e.prefs().deleteAll();
        // Saves again after the deletion, so the emptied store is what is written.
        e.prefs().save();
        DeviceInfo::clearCache();
    }
    world().dontDestroyOnLoad(&gameObject());
    e.time().targetFrameRate = isMobilePlatform() ? 30 : 60;
    e.setScreenNeverSleeps(true);
    // Registers once even if awake runs again; a second handler would repeat the work for each
    // loaded scene.
    if (!sceneHookRegistered_) {
        sceneHookRegistered_ = true;
        Ref<VXTools> self(this);
        e.scenes().onSceneLoaded([self](Scene& scene) {
            if (VXTools* hub = self.get()) hub->OnNewSceneLoaded(scene);
        });
    }
    // Seeds the clock so that the first update measures from here and not from 0.
    lastFrameTime = static_cast<float>(e.time().realtimeSinceStartup);
}

void VXTools::update() {
    const auto now = static_cast<float>(time().realtimeSinceStartup);
    // Taken from the real-time clock and not from the time scale: readings of 10.00 and 10.02 give
    // 0.02, also while paused.
    realDeltaTime = now - lastFrameTime;
    lastFrameTime = now;
}

void VXTools::OnNewSceneLoaded(Scene&) {
    // Hand freed memory of the old scene back to the system in one go.
    malloc_trim(0);
}

void HideOnMobileVersion::start() {
    if (VXTools::isMobilePlatform()) gameObject().destroy();
}

void HideOnStandaloneVersion::start() {
    if (!VXTools::isMobilePlatform()) gameObject().destroy();
}

void ButtonExitmac::OnPressedExit() { Engine::current().quit(); }
