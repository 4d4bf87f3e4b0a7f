/*
 * Holds what the garage menu, the driving screen and the truck's parts need to reach one another.
 * The scene's panels and objects come in as public references, StartGame fills those that depend
 * on the truck, and the Show and Exit methods work on the panels. The mission end is reported
 * through an event, which spares the controller any knowledge of who credits it.
 */
#pragma once

#include "shared/DrivingFlags.h"
#include "platform/core/Component.h"

class AxisButtonsControler;
class ControlModeController;
class DieselControl;
class MenuController;
class ToggleHandBrake;
class VehicleLightsController;
class VehicleCameraController;
class VehicleStandardInput;
class VolanteTrucksRotate;
class VXMinimap;
namespace engine {
class LineDrawer;
class Rigidbody;
class Toggle;
}  // namespace engine
namespace navigation {
class PathFinder;
}

// Knows whether the player is in the garage menu or driving, owns the screen-level panels and feeds
// the truck's state to the fuel model and the lights.
class GameController : public engine::Component {
public:
    // A reference to the shared flag, not a copy: writing it here changes it for everyone who
    // reads DrivingFlags.
    static inline bool& inGame = shared::DrivingFlags::inGame;
    static float currentDistanceMission;
    // Empty until StartGame finds the axis buttons; GetButtonHandBrake reads the handbrake button
    // out of it.
    static engine::Ref<AxisButtonsControler> instance;

    using ObjectRef = engine::Ref<engine::GameObject>;
    ObjectRef mainMenu, gameHUD;
    ObjectRef menuPause, menuOptions, menuTimeAndWeather, menuControllers, menuQuality;
    ObjectRef menuReFuel, menuAutoParking, menuEndMission;
    ObjectRef fade, buttonsGPS, mobileAccelerators, Joystick;
    engine::Ref<engine::LineDrawer> lineRenderer;
    ObjectRef GameCamera, SelectionCamera;
    // May be left empty: StartGame then searches the HUD, the truck and the whole world in that
    // order.
    engine::Ref<DieselControl> dieselControl;
    ObjectRef toggleLights;
    engine::Ref<MenuController> menuController;
    engine::Ref<VXMinimap> vxMinimap;
    engine::Ref<navigation::PathFinder> pathFinder;

    // Found when the driving starts.
    engine::Ref<ToggleHandBrake> toggleHandBrake;
    engine::Ref<VehicleStandardInput> vehicleStandarInput;
    engine::Ref<VehicleCameraController> vehicleCameraController;
    // Taken from the truck that is current at StartGame; while empty, update skips the fuel flag
    // and the lamps.
    engine::Ref<engine::Rigidbody> currentTruckRb;
    engine::Ref<VolanteTrucksRotate> volanteTrucksRotate;
    engine::Ref<engine::GameObject> buttonHandBrake;
    engine::Ref<VehicleLightsController> vehicleLightsController;  // taken from `toggleLights`

    void StartGame();
    void ShowMenuPause();
    void ShowMenuOptions();
    void ShowMenuTimeAndWeather();
    void ShowMenuChangeControls();
    void ShowQualitySettings();
    void ShowExitMenu(engine::GameObject* menu);
    void ExitMenu(engine::GameObject* menu);
    void ShowMenuReFuel();
    void ShowMenuAutoParking();
    void ShowMenuEndMission();
    void endMissionAfterSeconds();
    void ShowMainMenu();
    void DoResetVehicle();
    void ChangeQualitySettings(int qualityLevel);
    void ToogleLineRenderer();
    void RecordGameplay();
    engine::GameObject* GetButtonHandBrake();
    void ShowMoreGames() {}

    void awake() override;
    void start() override;
    void update() override;

private:
    ControlModeController* controlModes() const;
    engine::Sequence enableJoystick();
    void feedLights(float throttle, float brake);
    bool recordingAvailable_ = false;
    // Set by the first ShowMenuEndMission call and not cleared, which keeps one drive from ending
    // twice.
    bool missionEnding_ = false;
};

// The end-of-mission panel is up: the parking side credits the mission.
struct EndPanelShownEvent {
    GameController* controller = nullptr;
};
