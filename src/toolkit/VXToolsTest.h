#pragma once

#include "platform/core/Component.h"

// The toolkit's test scene: a turning cube and buttons that try the toolkit's services.
class VXToolsTest : public engine::Component {
public:
    engine::Ref<engine::GameObject> cube;

    void update() override;
    void ReloadScene();
    void RecordGameplay();
    void SendNotification();
    void ShowMoreGames();
    void RateApp();
    void SendEmail();
    // The dashboard button, and the focus and pause notices, do nothing here.
    void Dashboard() {}
    void OnApplicationFocus(bool) {}
    void OnApplicationPause(bool) {}
};
