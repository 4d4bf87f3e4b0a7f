/*
 * Runs the driving HUD's buttons, desktop keys and pointer tracking. Each update follows the
 * pointer first, on every platform, and then reads the keys on desktop only. The pointer result
 * goes into the shared InUI flag, which the camera reads through the callback installed in start
 * and removed in onDestroy.
 */
#include "controls/hud/HudButtonsController.h"

#include "controls/camera/VehicleCameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void HudButtonsController::start() {
    InUI = true;
    isActive = true;
    show(hud, true);
    startSequence(hideLoadingCover());
    isStandAlone = !VXTools::isMobilePlatform();
    for (const Ref<GameObject>& label : labelsOnMac) show(label, isStandAlone);
    if (!vehicleCameraController.get())
        vehicleCameraController = engine::world().findObjectOfType<VehicleCameraController>(true);
    // The lambda captures nothing and reads only the static flag, so it holds no pointer to this
    // component.
    VehicleCameraController::pointerOverUI = [] { return HudButtonsController::InUI; };
}

void HudButtonsController::onDestroy() { VehicleCameraController::pointerOverUI = nullptr; }

Sequence HudButtonsController::hideLoadingCover() {
    co_await endOfFrame();
    // The cover stays up for the rest of the first frame plus half a second.
    co_await waitSeconds(0.5f);
    show(PanelLoading, false);
}

void HudButtonsController::update() {
    followPointer();
    if (!isStandAlone) return;
    InputSystem* inputs = InputSystem::current();
    if (!inputs) return;
    const Input& in = inputs->input();
    // Escape (pause), C (camera) and R (reset) have their handlers in the gameplay controller, the
    // camera and the input reader: one press acts once.
    if (in.wentDown(Key::P)) {
        if (pauseMenu && shared::DrivingFlags::inGame) pauseMenu();
    }
    if (in.wentDown(Key::H)) {
        if (Toggle* t = toggleValue.get()) t->setIsOn(!t->isOn());
    }
    if (in.wentDown(Key::L)) {
        // The key presses the button only while it is visible in the hierarchy, so a hidden route
        // button cannot be triggered.
        if (Button* b = toggleShowLines.get(); b && b->gameObject().activeInHierarchy()) b->onClick().invoke();
    }
    if (in.wentDown(Key::Space)) HornButtonDown();
    if (in.wentUp(Key::Space)) HornButtonUp();
}

// A press that lands on a HUD control marks the pointer as on the HUD; any release clears it.
void HudButtonsController::followPointer() {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    int pressed = 0;
    int pressedOnUi = 0;
    for (const PointerEventData& p : events->pointers()) {
        if (!p.pressed) continue;
        ++pressed;
        if (p.pressRaycast.get()) ++pressedOnUi;
    }
    // Counts are compared with the previous frame, and the release is handled before the press. If
    // two pointers off the HUD lift while one lands on it, the counts go from 2 to 1 and from 0 to
    // 1, and the flag ends up true.
    if (pressed < pressedPointers_) UIClicked(false);
    if (pressedOnUi > pressedOnUi_) UIClicked(true);
    pressedPointers_ = pressed;
    pressedOnUi_ = pressedOnUi;
}

void HudButtonsController::HornButtonDown() {
    // Calling an empty std::function throws, so a scene without a horn needs this test.
    if (vxHudHorn) vxHudHorn(true);
}

void HudButtonsController::HornButtonUp() {
    if (vxHudHorn) vxHudHorn(false);
}

void HudButtonsController::GPSButtonDown() {
    // isActive remembers the player's choice for the GPS panel, and HidePanel applies it again.
    isActive = !isActive;
    show(hud, isActive);
}

void HudButtonsController::HidePanel() {
    const Toggle* t = toggleValue.get();
    // With no toggle the panels count as not hidden, and the GPS panel is left as it is.
    const bool hidden = t && t->isOn();
    show(panel, !hidden);
    show(buttonToggleLine, !hidden);
    if (t) show(hud, isActive);
}
