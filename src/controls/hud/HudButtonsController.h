#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class GameController;
class VehicleCameraController;
class VXHudHorn;

// The driving HUD's buttons and desktop keys: horn, GPS panel, panel hiding, route line, the short
// loading cover, and whether the pointer is on the HUD.
class HudButtonsController : public engine::Component {
public:
    // The pointer went down on a HUD control and has not come up: drags belong to the HUD, not to
    // the camera; the pause map's drags start only then.
    static bool InUI;

    engine::Ref<engine::GameObject> PanelLoading;
    engine::Ref<engine::GameObject> hud;  // the GPS panel
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> buttonToggleLine;
    engine::Ref<engine::Toggle> toggleValue;       // hides the panels while on
    engine::Ref<engine::Button> toggleShowLines;   // the ROUTE button
    engine::Ref<VXHudHorn> vxHudHorn;
    engine::Ref<GameController> gameController;
    engine::Ref<VehicleCameraController> vehicleCameraController;
    std::vector<engine::Ref<engine::GameObject>> labelsOnMac;  // key hints, desktop only
    bool isActive = true;
    bool isStandAlone = true;

    void start() override;
    void update() override;
    void onDestroy() override;

    static void UIClicked(bool UIClick) { InUI = UIClick; }
    void HornButtonDown();
    void HornButtonUp();
    void GPSButtonDown();
    void HidePanel();

private:
    engine::Sequence hideLoadingCover();
    void followPointer();

    int pressedPointers_ = 0;
    int pressedOnUi_ = 0;
};
