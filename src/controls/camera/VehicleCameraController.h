#pragma once

#include <functional>

#include "controls/camera/CameraMode.h"
#include "controls/camera/CameraSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace engine {
class SceneCamera;
}

// The main camera's controller: frames the truck in the garage (four shots played in a loop) and
// while driving (driver's seat, chase, orbit; the camera key cycles them).
//
// Fields written by others: `target` (the truck's "CoM", whose parent is the truck's root),
// `targetFixedPosition` (its "DriverFrontPos"), `changePositionTruck`. Read by others: `mode`,
// `desvioX`.
class VehicleCameraController : public engine::Component {
public:
    using Mode = CameraMode;

    // The truck's cab view switch: true shows the detailed cab of the driver's seat. Set when a
    // truck is built; empty means the truck has none.
    static std::function<void(bool)> vehicleCabineController;
    // True while the primary pointer is over a HUD control; empty reads as false.
    static std::function<bool()> pointerOverUI;

    Mode mode = Mode::SmoothFollow;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> targetFixedPosition;
    engine::Key changeCameraKey = engine::Key::C;
    CameraOrbitSettings orbitSettings;
    CameraSmoothFollowSettings smoothFollowSettings;
    // Where the orbit and chase cameras aim: this far from `target` in the truck's heading frame
    // (x right, y up, z forward). Set per rig so that the tractor, not the trailer, is in the middle.
    engine::vec3 aimOffset{0.0f};
    float orbitEntryPitch = 12.0f;   // degrees steeper than the seat view when the orbit starts
    // Degrees round to the left of straight behind where the orbit starts and the chase stands:
    // from a little to the side a tractor shows past a trailer taller than its cab.
    float sideAngle = 0.0f;
    float seatFieldOfView = 60.0f;   // wide enough to take in the dashboard below the windscreen
    CameraRotateSettings cameraRotateSettings;
    CameraFrontZoomSettings cameraFrontZoomSettings;
    CameraFrontZoom2Settings cameraFrontZoom2Settings;
    CameraSideSettings cameraSideSettings;
    // Raised at every step of the garage-shot loop; the garage menu clears it as it squares the
    // displayed truck up.
    bool changePositionTruck = false;

    engine::vec2 mouseLastPos{0.0f};    // pointer of the previous frame as (x, -y)
    engine::vec2 newEulerAngles{0.0f};  // look angles: x = yaw, y = pitch
    bool mouseActiveFrame = false;
    bool setPosition = false;           // put the next garage shot at its start pose
    float speedTransition = 5.0f;       // length of the current step of the garage-shot loop
    Mode m_prevMode = Mode::Rotate;
    engine::Ref<engine::SceneCamera> myCam;

    // Draw distances of the five layer groups (metres; 0 = far clip plane).
    float muitoPerto = 0.0f;
    float perto = 0.0f;
    float media = 0.0f;
    float longe = 0.0f;
    float muitoLonge = 0.0f;

    // 0 .. 1: how far the driver's-seat view is turned back over the left shoulder.
    float desvioX = 0.0f;

    engine::vec3 m_smoothLastPos{0.0f};
    engine::vec3 m_smoothVelocity{0.0f};
    float m_smoothTargetAngle = 0.0f;
    float m_smoothYaw = 0.0f;             // chase: heading of the camera's place round the target
    float m_orbitDistance = 0.0f;
    float m_orbitNewDistance = 0.0f;
    float rotationOffset = 0.0f;          // truck heading when the orbit offset was taken
    engine::vec3 difToLerp{0.0f};         // orbit offset: camera - target

    // Orbit mode, for the start of a drive.
    void SetPlayCameraMode();
    // Garage shots from the first one (Rotate), for a freshly built truck.
    void SetMenuCameraMode();
    // Next driving mode: orbit -> driver's seat -> chase -> orbit.
    void ChangeCamera();
    // Detaches the camera from the truck's root for driving; garage shots keep it.
    void ControlParent();

    void ResetCamera();
    void ResetSmoothFollow();
    void InitializeMouseOrbit();
    void Setup();
    void SetupLayerCullDistances();

    void start() override;
    void update() override;

    // The truck the camera follows (`target`'s parent), or null.
    engine::Transform* truckRoot() const;
    // The point the orbit turns around and the chase looks at.
    engine::vec3 aimPoint() const;

private:
    engine::Sequence garageShotLoop();
    void startGarageShotLoop();
    engine::Transform* seatOrTarget() const;
    void applyFieldOfView();
    void keepOutOfScenery();
    void attachToTruckRoot();
    bool overUI() const;

    void DoFixedCamera();
    void DoSmoothFollow();
    void DoMouseOrbit();
    void DoRotateCamera();
    void DoFrontZoom();
    void DoFrontZoom2();
    void DoSideCamera();

    engine::SequenceId loop_{};
    bool loopStarted_ = false;
    // How far the camera stands off its wanted place this frame to keep out of scenery; the mode
    // steps read the camera's own pose back, so it is taken off again before they run.
    engine::vec3 sceneryPush_{0.0f};
    float drivingFieldOfView_ = 0.0f;  // the field of view to restore on leaving the seat; 0 = none saved
};
