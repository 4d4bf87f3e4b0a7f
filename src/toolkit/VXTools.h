#pragma once

#include <string>

#include "platform/core/Component.h"

class VXSocial;
class VXLocalNotification;
class VXRecGamePlay;

namespace engine {
class Scene;
}

// The toolkit hub: one per run, survives scene loads, owns pausing and the mobile/desktop split.
class VXTools : public engine::Component {
public:
    bool resetPlayerPrefsOnDebugMode = false;
    engine::Ref<VXLocalNotification> _LocalNotification;
    engine::Ref<VXRecGamePlay> _RecordGameplay;
    engine::Ref<VXSocial> _Social;

    static engine::Ref<VXTools> _Instance;
    static float oldTimeScale;
    static float lastFrameTime;
    static float realDeltaTime;

    static VXTools* Instance();
    static VXSocial* Social();
    static VXLocalNotification* LocalNotification();
    static VXRecGamePlay* RecordGameplay();
    static void LoadScene(const std::string& newScene);
    static bool isMobilePlatform();
    static void PauseGame(bool pause);
    static void MuteAudio(bool mute);

    void OnNewSceneLoaded(engine::Scene& sceneLoaded);

    void awake() override;
    void update() override;

private:
    bool sceneHookRegistered_ = false;
};

// Destroys its object on mobile builds.
class HideOnMobileVersion : public engine::Component {
public:
    void start() override;
};

// Destroys its object on desktop builds.
class HideOnStandaloneVersion : public engine::Component {
public:
    void start() override;
};

// The exit button's handler.
class ButtonExitmac : public engine::Component {
public:
    void OnPressedExit();
};
