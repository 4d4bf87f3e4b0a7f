/*
 * Moves the scene from the garage to the road and switches the screen panels in both. Setup runs
 * in awake and start; StartGame then takes the truck from the menu controller and fills the
 * references that update, ExitMenu and DoResetVehicle read. While a truck is known, update turns
 * its inputs into the fuel-burn flag and the lamp states. The Show methods open panels, and
 * ExitMenu is their common way back: it picks what to resume by comparing the panel, and the
 * screen underneath by inGame.
 */
#include "gameplay/GameController.h"

#include "controls/AxisButtonsControler.h"
#include "controls/ControlModeController.h"
#include "controls/VehicleStandardInput.h"
#include "controls/camera/RotateObject.h"
#include "controls/camera/VehicleCameraController.h"
#include "gameplay/HUDTruckReload.h"
#include "gameplay/MenuController.h"
#include "navigation/VXMinimap.h"
#include "shared/TruckEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Quality.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/SceneCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXRecGamePlay.h"
#include "toolkit/VXTools.h"
#include "truck/DieselControl.h"
#include "truck/ToggleHandBrake.h"
#include "truck/ToggleLights.h"
#include "truck/VehicleLightsController.h"
#include "truck/VolanteTrucksRotate.h"
#include "weather/LightsShadowController.h"

using namespace engine;

// Static, so the mission buttons can write it without holding a controller; it stays 0 until a
// mission with a description is expanded.
float GameController::currentDistanceMission = 0.0f;
engine::Ref<AxisButtonsControler> GameController::instance;

namespace {

// An empty reference is passed over, which lets callers name panels that a scene does not have.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

bool escapeWentDown() {
    InputSystem* inputs = InputSystem::current();
    return inputs && inputs->input().wentDown(Key::Escape);
}

}  // namespace

ControlModeController* GameController::controlModes() const {
    GameObject* m = menuControllers.get();
    return m ? m->getComponentInChildren<ControlModeController>(true) : nullptr;
}

Sequence GameController::enableJoystick() {
    co_await waitSeconds(0.1f);
    if (GameObject* j = Joystick.get()) {
        // The joystick object's own components are its widget.
        for (const auto& c : j->components()) c->setEnabled(true);
    }
}

void GameController::awake() {
    Engine::current().notifications().subscribe<RefuelOfferedEvent>([this](const RefuelOfferedEvent&) { ShowMenuReFuel(); }, this);
    // The time scale belongs to the engine and not to this component, so a value left by earlier
    // play has to be undone here.
    Engine::current().time().timeScale = 1.0f;
    show(fade, false);
    show(mainMenu, true);
    startSequence(enableJoystick());
    Prefs& prefs = Engine::current().prefs();
    ControlModeController* modes = controlModes();
    // Comes before controlMode is read below, so that a mode set by this call is the one the
    // branch acts on.
    if (modes) modes->applyStartingMode();
    if (VXTools::isMobilePlatform()) {
        // Mode 1 is kept; any other value becomes 0, in the preference as well as in the static. A
        // mode of 2, for example, ends up as 0 with the accelerometer handler run.
        if (ControlModeController::controlMode == 1) {
            prefs.setInt("CONTROL_MODE", 1);
            if (modes) modes->OnButtonSteeringWheelClicked();
        } else {
            prefs.setInt("CONTROL_MODE", 0);
            ControlModeController::controlMode = 0;
            if (modes) modes->OnButtonAccelerometerClicked();
        }
        show(mobileAccelerators, true);
    } else {
        prefs.setInt("CONTROL_MODE", 0);
        ControlModeController::controlMode = 0;
        if (modes) modes->OnButtonAccelerometerClicked();
        show(mobileAccelerators, false);
    }
}

void GameController::start() {
    if (GameObject* s = SelectionCamera.get())
        if (auto* r = s->getComponent<RotateObject>()) r->setEnabled(true);
    if (GameObject* c = GameCamera.get())
        if (auto* cam = c->getComponent<SceneCamera>()) cam->fieldOfView = 40.0f;
    // The flag is shared and outlives this component, so it still holds the last drive's value
    // until cleared; left true, Escape would open the pause panel over the garage.
    inGame = false;
    VXTools::MuteAudio(false);
}

void GameController::StartGame() {
    if (GameObject* s = SelectionCamera.get())
        if (auto* r = s->getComponent<RotateObject>()) r->setEnabled(false);
    if (GameObject* c = GameCamera.get())
        if (auto* cam = c->getComponent<SceneCamera>()) cam->fieldOfView = 60.0f;
    show(gameHUD, true);
    show(mainMenu, false);

    World& w = world();
    GameObject* truck = nullptr;
    if (MenuController* menu = menuController.get()) truck = menu->currentTruck.get();
    toggleHandBrake = w.findObjectOfType<ToggleHandBrake>(true);
    vehicleStandarInput = truck ? truck->getComponentInChildren<VehicleStandardInput>(true) : nullptr;
    instance = w.findObjectOfType<AxisButtonsControler>(true);
    // Needs `instance` from the line above, because the button is cached out of it.
    GetButtonHandBrake();

    if (VehicleStandardInput* in = vehicleStandarInput.get()) in->setEnabled(true);
    inGame = true;

    vehicleCameraController = w.findObjectOfType<VehicleCameraController>(true);
    if (VehicleCameraController* cam = vehicleCameraController.get()) cam->ControlParent();

    currentTruckRb = truck ? truck->getComponent<Rigidbody>() : nullptr;
    volanteTrucksRotate = truck ? truck->getComponentInChildren<VolanteTrucksRotate>(true) : nullptr;
    if (VolanteTrucksRotate* wheel = volanteTrucksRotate.get())
        if (Rigidbody* rb = currentTruckRb.get()) wheel->vehicleController = rb->gameObject().getComponent<VehicleController>();

    // The gauge normally sits on the HUD bar; a scene may also carry it on the truck.
    if (!dieselControl.get())
        if (GameObject* h = gameHUD.get()) dieselControl = h->getComponentInChildren<DieselControl>(true);
    if (!dieselControl.get() && truck) dieselControl = truck->getComponentInChildren<DieselControl>(true);
    // The gauge sits on the HUD bar, not on the truck.
    if (!dieselControl.get()) dieselControl = w.findObjectOfType<DieselControl>(true);
    if (DieselControl* d = dieselControl.get()) d->DieselController();

    ControlModeController::controlMode = 0;
    if (ControlModeController* modes = controlModes()) modes->OnButtonSteeringWheelClicked();
}

void GameController::update() {
    // Fuel burns on the throttle of whoever drives: the player's reader or the autopilot.
    if (Rigidbody* rb = currentTruckRb.get()) {
        if (auto* vehicle = rb->getComponent<VehicleController>()) {
            const VehicleInputs& in = vehicle->inputs();
            // Strict tests: throttle 0.3 with the handbrake at 0.5 burns fuel, while throttle 0,
            // reverse throttle -1 or a handbrake at exactly 1 does not.
            DieselControl::canLostDiesel = in.throttle > 0.0f && in.handbrake != 1.0f;
            feedLights(in.throttle, in.brake);
        }
    }
    if (inGame && escapeWentDown()) ShowMenuPause();
}

// Reversing lights on full reverse throttle; brake lights while braking, but not when reversing.
void GameController::feedLights(float throttle, float brake) {
    // Fetched on first need and again whenever the reference is empty; the toggle's controller has
    // priority, and the truck's own component is the fallback.
    if (!vehicleLightsController.get()) {
        GameObject* button = toggleLights.get();
        ToggleLights* toggle = button ? button->getComponent<ToggleLights>() : nullptr;
        if (toggle) vehicleLightsController = toggle->vehicleLightsController.get();
        if (!vehicleLightsController.get())
            if (Rigidbody* rb = currentTruckRb.get()) vehicleLightsController = rb->getComponent<VehicleLightsController>();
    }
    VehicleLightsController* lights = vehicleLightsController.get();
    if (!lights) return;
    // An exact comparison: at throttle -1 and brake 0.5 only the reversing lamps light, but at
    // -0.9 and brake 0.5 only the brake lamps do.
    const bool reversing = throttle == -1.0f;
    lights->ChangeRearLights(reversing);
    lights->ChangeBrakeLights(brake > 0.0f && !reversing);
}

// ExitMenu undoes these steps when it is handed the same panel, so a change here needs its
// counterpart there.
void GameController::ShowMenuPause() {
    if (VXMinimap* m = vxMinimap.get()) show(m->PauseBtn, false);
    show(buttonsGPS, false);
    show(fade, true);
    show(menuPause, true);
    if (VXMinimap* m = vxMinimap.get()) m->openGPSonPause(false);
}

void GameController::ShowMenuOptions() {
    show(menuPause, false);
    show(mainMenu, false);
    show(fade, true);
    show(menuOptions, true);
}

void GameController::ShowMenuTimeAndWeather() {
    show(mainMenu, false);
    show(fade, true);
    show(menuOptions, false);
    show(menuTimeAndWeather, true);
}

void GameController::ShowMenuChangeControls() {
    show(mainMenu, false);
    show(fade, true);
    show(menuOptions, false);
    show(menuControllers, true);
}

void GameController::ShowQualitySettings() {
    show(mainMenu, false);
    show(fade, true);
    show(menuOptions, false);
    show(menuQuality, true);
}

void GameController::ShowExitMenu(GameObject* menu) {
    show(fade, true);
    if (menu) menu->setActive(true);
}

void GameController::ExitMenu(GameObject* menu) {
    // Must precede the comparisons: an empty panel reference also yields null, and a null menu
    // would be taken for that panel.
    if (!menu) return;
    const bool pause = menu == menuPause.get();
    const bool refuel = menu == menuReFuel.get();
    const bool autoParking = menu == menuAutoParking.get();
    if (pause) {
        if (VXMinimap* m = vxMinimap.get()) {
            show(m->PauseBtn, true);
            m->openGPSonPause(true);
        }
    }
    if (refuel || pause || autoParking) {
        VXTools::PauseGame(false);
        if (refuel)
            if (DieselControl* d = dieselControl.get()) d->StartFillTank();
        // The end panel follows a second later, so the code below still brings the HUD back for
        // that second.
        if (autoParking) {
            menu->setActive(false);
            ShowMenuEndMission();
        }
    }
    if (inGame) {
        show(gameHUD, true);
        show(buttonsGPS, true);
    } else {
        show(mainMenu, true);
    }
    menu->setActive(false);
    // Closing a panel also lifts an acceleration block, and presses the handbrake button in the
    // same step; with no block the handbrake is left alone.
    if (!DieselControl::canAccelerate) {
        DieselControl::canAccelerate = true;
        if (ToggleHandBrake* h = toggleHandBrake.get()) h->ButtonHandBrakeDown();
    }
    // The fade stays in one case: the controls panel closed during a drive.
    if (!(menu == menuControllers.get() && inGame)) show(fade, false);
}

void GameController::ShowMenuReFuel() {
    if (GameObject* panel = menuReFuel.get()) {
        // The button is sought by name under the panel's first child and switched on again, in
        // case an earlier use hid it; a panel built differently still opens.
        if (panel->transform().childCount() > 0)
            if (Transform* b = panel->transform().child(0)->find("ButtonRefuelNow")) b->gameObject().setActive(true);
        panel->setActive(true);
    }
}

void GameController::ShowMenuAutoParking() {
    if (GameObject* panel = menuAutoParking.get()) {
        if (panel->transform().childCount() > 0)
            if (Transform* b = panel->transform().child(0)->find("ButtonParkNow")) b->gameObject().setActive(true);
        panel->setActive(true);
    }
}

// The panel is hidden even on a repeated call, but the timer is armed once: this class does not
// clear missionEnding_, so a further mission needs a new component.
void GameController::ShowMenuEndMission() {
    show(menuAutoParking, false);
    // Park now and precise parking both end here: a drive is credited once, whichever comes first.
    if (missionEnding_) return;
    missionEnding_ = true;
    invoke(&GameController::endMissionAfterSeconds, 1.0f);
}

void GameController::endMissionAfterSeconds() {
    show(menuEndMission, true);
    show(gameHUD, false);
    show(fade, true);
    // Published after the panel is active, so subscribers find it open.
    Engine::current().notifications().publish(EndPanelShownEvent{this});
}

void GameController::ShowMainMenu() { VXTools::LoadScene("GameScene"); }

void GameController::DoResetVehicle() {
    if (VehicleStandardInput* in = vehicleStandarInput.get()) in->m_doReset = true;
    if (auto* reload = world().findObjectOfType<HUDTruckReload>(true)) reload->startBlink();
}

void GameController::ChangeQualitySettings(int qualityLevel) {
    Quality& q = Engine::current().quality();
    q.setLevel(q.level(), false);
    q.setLevel(qualityLevel, true);
    MenuController* menu = menuController.get();
    if (!menu) return;
    // Runs after the new level is set, so each Setup works under it; a truck without a trailer
    // gives a null entry, which is skipped.
    for (GameObject* vehicle : {menu->currentTruck.get(), menu->currentTrailer.get()}) {
        if (!vehicle) continue;
        std::vector<LightsShadowController*> shadows;
        vehicle->getComponentsInChildren(shadows, true);
        for (LightsShadowController* s : shadows)
            if (s->isShadow) s->Setup();
    }
}

void GameController::ToogleLineRenderer() {
    if (LineDrawer* l = lineRenderer.get()) l->gameObject().setActive(!l->gameObject().activeSelf());
}

void GameController::RecordGameplay() {
    if (VXRecGamePlay* rec = VXTools::RecordGameplay()) recordingAvailable_ = rec->RecordingAvailable();
}

GameObject* GameController::GetButtonHandBrake() {
    // Cached once found. Until the axis buttons are known there is nothing to take it from, and
    // the result is null.
    if (!buttonHandBrake.get())
        if (AxisButtonsControler* a = instance.get()) buttonHandBrake = a->HandBrake.get();
    return buttonHandBrake.get();
}
