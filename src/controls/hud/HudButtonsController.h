#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "shared/DrivingFlags.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class VehicleCameraController;

// The driving HUD's buttons and desktop keys: horn, GPS panel, panel hiding, route line, the short
// loading cover, and whether the pointer is on the HUD.
class HudButtonsController : public engine::Component {
public:
    // The pointer went down on a HUD control and has not come up.
    static inline bool& InUI = shared::DrivingFlags::pointerOnHud;

    engine::Ref<engine::GameObject> PanelLoading;
    engine::Ref<engine::GameObject> hud;  // the GPS panel
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> buttonToggleLine;
    engine::Ref<engine::Toggle> toggleValue;       // hides the panels while on
    engine::Ref<engine::Button> toggleShowLines;   // the ROUTE button
    // The horn of the cab's horn button and the gameplay controller's pause menu, set by the scene:
    // one horn sound, one pause.
    std::function<void(bool)> vxHudHorn;
    std::function<void()> pauseMenu;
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
