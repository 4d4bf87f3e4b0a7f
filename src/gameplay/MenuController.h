/*
 * Declares the component behind the garage screen, which keeps the current truck, trailer,
 * coupling joint and mission as state shared by its methods. A truck choice and a play press each
 * arrive with a bundle string, the same form in which VXMenuItemButton and PlayControl publish a
 * truck's name. A mission choice arrives as a button, with or without an index.
 * SetupMissionsByTruck makes such a choice through the static entry point while it loads a truck's
 * list, so it needs no reference to the menu.
 */
#pragma once

#include "shared/DrivingFlags.h"
#include <string>
#include <vector>

#include "platform/core/Component.h"

class HUDMissionsDropdownButtons;
class ParkingEditor;
class SetupMissionsByTruck;
class VehicleCameraController;
class VXGameManager;
class VXScenarioConstructor;
class TrafficSystem;
class GameController;
class HUDWeatherChange;
namespace engine {
class BallJoint;
class CanvasGroup;
class Rigidbody;
class Transform;
}  // namespace engine
namespace navigation {
class PathFinder;
}

// The garage menu: shows the picked truck rolling with its mission's trailer, and starts missions.
class MenuController : public engine::Component {
public:
    // A reference, not a copy: writing it changes the flag that shared::DrivingFlags holds, so
    // both names always give the same value.
    static inline bool& isOnMenu = shared::DrivingFlags::isOnMenu;
    static engine::Ref<MenuController> instance;

    engine::Ref<engine::GameObject> selectionPoint;
    engine::Ref<VehicleCameraController> cameraController;
    engine::Ref<SetupMissionsByTruck> setupMissionsByTruck;
    engine::Ref<HUDWeatherChange> hudWeatherChange;
    engine::Ref<VXScenarioConstructor> vxScenarioConstructor;
    engine::Ref<VXGameManager> vxGameManager;
    engine::Ref<TrafficSystem> trafficSystem;
    engine::Ref<navigation::PathFinder> pathFinder;
    engine::Ref<engine::GameObject> parking;
    engine::Ref<GameController> gameController;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::CanvasGroup> canvasGroup2;
    engine::Ref<engine::GameObject> playButton;

    float speed = 2.5f;
    std::string currentBundle;
    // The default 0 matches the mission that SetupOrderMissions opens when a truck has no stored
    // choice.
    int currentMission = 0;
    engine::Ref<HUDMissionsDropdownButtons> missionButton;
    engine::Ref<engine::GameObject> currentTruck;
    std::string currentTruckName;
    engine::Ref<engine::GameObject> currentTrailer;
    engine::Ref<engine::BallJoint> currentJoint;
    engine::Ref<engine::Rigidbody> truckRigidyBody;
    std::vector<engine::Ref<ParkingEditor>> parkingPoints;
    engine::Ref<engine::GameObject> dummyTruck;

    void onMenuItemSelected(const std::string& bundle);
    void setMission(HUDMissionsDropdownButtons* missionButtonSelected);
    // SetupOrderMissions passes its getComponent result unchecked, so button can be null here;
    // index then runs from 0 to 10.
    static void SetCurrentMission(HUDMissionsDropdownButtons* button, int index);
    void setCurrentMission(HUDMissionsDropdownButtons* button, int index);
    void onPlayPressed(const std::string& bundle);
    // Both fades take bundle by value because a sequence can outlive the call that started it, and
    // a reference parameter could then dangle.
    engine::Sequence fadeIN(std::string bundle);
    engine::Sequence fadeOUT(std::string bundle);
    void SetupMission();
    static float CalculateMissionDistance(const std::string& start, const std::string& end, const std::string& bundle);
    float _calculateMissionDistance(const std::string& start, const std::string& end, const std::string& bundle);

    void CreateTruck(const std::string& nameTruck);
    void CreateTrailer(const std::string& nameTruck);
    void KillVehicle();
    // First object named childName in root's active hierarchy, root included, parents first.
    static engine::Transform* searchForChild(engine::Transform* rootObject, const std::string& childName);

    ParkingEditor* parkingSpot(const std::string& station) const;

    void awake() override;
    void onDestroy() override;
    void update() override;
};
