/*
 * Runs one camera through the driving modes and the garage shots. The mode is changed by the
 * camera key, the public setters or the timed shot loop; update() compares it with the last
 * frame's mode, resets pose and field of view on a change, runs that mode's step and then pulls
 * the camera clear of scenery. The pull is remembered and undone at the start of the next update,
 * so the steps smooth from the place they wanted, not from the one the wall allowed. The orbit and
 * chase distances come from frameRig().
 */
#include "controls/camera/VehicleCameraController.h"

#include <algorithm>
#include <cmath>

#include "controls/camera/CameraClipping.h"
#include "controls/camera/CameraMath.h"
#include "controls/camera/PrimaryPointer.h"
#include "controls/camera/RigFraming.h"
#include "controls/camera/SceneryClearance.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/SceneCamera.h"
#include "toolkit/VXTools.h"

using namespace engine;

// Optional hooks shared by all controllers; both are tested before they are called, so either may
// stay unset.
std::function<void(bool)> VehicleCameraController::vehicleCabineController;
std::function<bool()> VehicleCameraController::pointerOverUI;

namespace {

// Where the first driver's-seat frame puts the camera before the seat placement takes over.
constexpr vec3 kSeatEntryPosition{150.0f, 6.0f, 130.0f};
// Anything nearer than the near plane is not drawn. The seat needs the short one because the cab
// interior is close to the camera.
constexpr float kSeatNearClip = 0.1f;
constexpr float kNearClip = 1.0f;
constexpr float kHeadLean = 1.2f;          // metres the head leans left when looking back

// Pointer as the look-around works with it: (x, -y) in window pixels.
vec2 lookPointer(const PrimaryPointer& p) { return {p.position.x, -p.position.y}; }

}  // namespace

// Sets the mode and the framing but does not move the camera: the next update() sees the new mode
// and ResetCamera() then places it with the distances written here. A rig that measures empty
// keeps the framing it had.
void VehicleCameraController::SetPlayCameraMode() {
    mode = Mode::MouseOrbit;
    // Framed for the rig about to be driven, with the trailer the mission has just hitched.
    if (Transform* root = truckRoot())
        if (const RigSize rig = measureRig(root->gameObject()); rig.length > 0.0f) frameRig(*this, rig);
}

// Before start() no loop is running, so there is nothing to restart; Setup() starts the first one.
void VehicleCameraController::SetMenuCameraMode() {
    mode = Mode::Rotate;
    setPosition = true;
    // The loop starts over so that a new truck always gets the full first shot.
    if (loopStarted_) startGarageShotLoop();
}

// Steps the mode and adjusts what depends on it at once. The pose follows in ResetCamera(), in the
// same frame when the key was pressed, since update() reads the key before it compares modes.
void VehicleCameraController::ChangeCamera() {
    mode = nextCameraMode(mode);
    SceneCamera* cam = myCam.get();
    if (cam) cam->nearClipPlane = kNearClip;
    // The cab interior shows only from the driver's seat.
    if (vehicleCabineController) vehicleCabineController(mode == Mode::Fixed);
    // From here on only the driver's seat is handled; the other modes keep the long near plane set
    // above.
    if (mode != Mode::Fixed) return;
    if (cam) cam->nearClipPlane = kSeatNearClip;
    if (targetFixedPosition) {
        transform().setPosition(kSeatEntryPosition);
        if (GameObject* t = target.get()) transform().lookAt(t->transform().position());
    }
}

// Frees the camera from the truck for driving. A camera left under the truck root would be carried
// along by it on top of its own following. A parent that is not the target's parent is left alone.
void VehicleCameraController::ControlParent() {
    if (isGarageShot(mode)) return;
    Transform* parent = transform().parent();
    GameObject* t = target.get();
    if (!parent || !t) return;
    if (t->transform().parent() == parent) transform().setParent(nullptr, true);
}

// Seeds the chase state from the present. Without a fresh last position, the first step would read
// the whole distance covered since the last chase as the speed of one frame.
void VehicleCameraController::ResetSmoothFollow() {
    GameObject* t = target.get();
    if (!t) return;
    m_smoothLastPos = t->transform().position();
    m_smoothVelocity = t->transform().forward() * 2.0f;
    m_smoothTargetAngle = t->transform().eulerAngles().y;
    // Swings round from wherever the camera looked, as the chase always has.
    m_smoothYaw = transform().eulerAngles().y;
}

// Gives the new mode its starting pose, in two parts: the first switch places the driving modes,
// the second the garage shots. Called by update() after a mode change, before the mode's step
// runs.
void VehicleCameraController::ResetCamera() {
    Transform& self = transform();
    switch (mode) {
        case Mode::SmoothFollow: ResetSmoothFollow(); break;
        case Mode::Fixed:
            if (GameObject* seat = targetFixedPosition.get()) {
                self.setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
            }
            newEulerAngles = vec2(0.0f);
            break;
        case Mode::MouseOrbit: {
            // newEulerAngles holds yaw in x and pitch in y, the reverse of the order in which
            // fromEuler() takes them.
            newEulerAngles = vec2(0.0f, orbitEntryPitch);
            m_orbitDistance = m_orbitNewDistance = orbitSettings.distance;
            GameObject* t = target.get();
            Transform* seat = seatOrTarget();
            if (!t || !seat) break;
            const quat rotation = math::fromEuler(seat->eulerAngles() + vec3(orbitEntryPitch, sideAngle, 0.0f));
            self.setRotation(rotation);
            const vec3 aim = aimPoint();
            self.setPosition(aim + rotation * vec3(0.0f, 0.0f, -m_orbitDistance));
            // The orbit is remembered as an offset from the aim together with the truck's heading
            // at that moment. DoMouseOrbit() later turns the offset by the change in heading, so
            // both have to be stored together.
            difToLerp = self.position() - aim;
            rotationOffset = t->transform().eulerAngles().y;
            break;
        }
        default: break;
    }

    // A shot's start pose is in the frame of the camera's parent (the truck root, where the garage
    // hangs the camera); a camera without one keeps the pose for the next change.
    if (!setPosition || !self.parent()) return;
    switch (mode) {
        case Mode::Rotate: self.setLocalPosition(cameraRotateSettings._position); break;
        case Mode::FrontZoom:
            self.setLocalPosition(cameraFrontZoomSettings._position);
            self.setLocalEulerAngles(cameraFrontZoomSettings._rotation);
            break;
        case Mode::FrontZoom2:
            self.setLocalPosition(cameraFrontZoom2Settings._StartPosition);
            self.setLocalEulerAngles(cameraFrontZoom2Settings._rotation);
            break;
        case Mode::Side:
            self.setLocalPosition(cameraSideSettings._StartPosition);
            self.setLocalEulerAngles(cameraSideSettings._StartRotation);
            break;
        default: break;
    }
    // Cleared once the pose is applied; the shot's step moves on from there.
    setPosition = false;
}

// Takes the angles from the camera's present view so that the first drag goes on from it. The
// pitch is made signed because the orbit's limits run from below zero to above it.
void VehicleCameraController::InitializeMouseOrbit() {
    m_orbitDistance = m_orbitNewDistance = orbitSettings.distance;
    const vec3 angles = transform().eulerAngles();
    newEulerAngles = vec2(angles.y, controls::camera::signedAngle(angles.x));
}

// Fills in the poses of the garage shots, in the truck root's frame, before the loop that uses
// them starts. The slides take one coordinate of their final position as the goal: x for
// FrontZoom2, z for Side.
void VehicleCameraController::Setup() {
    cameraRotateSettings._position = {11.0f, 7.0f, 9.0f};
    cameraFrontZoomSettings._position = {5.0f, 1.5f, 6.0f};
    cameraFrontZoomSettings._rotation = {0.0f, 210.0f, 0.0f};
    cameraFrontZoom2Settings._StartPosition = {-0.239f, 1.28f, 6.0f};
    cameraFrontZoom2Settings._FinalPosition = {2.0f, 1.28f, 6.0f};
    cameraFrontZoom2Settings._rotation = {0.0f, 180.0f, 0.0f};
    cameraSideSettings._StartPosition = {1.89f, 1.49f, 3.0f};
    cameraSideSettings._StartRotation = {0.0f, 180.0f, 0.0f};
    cameraSideSettings._FinalPosition = {1.89f, 1.49f, 5.0f};
    cameraSideSettings._FinalRotation = {0.0f, 200.0f, 0.0f};
    startGarageShotLoop();
    InitializeMouseOrbit();
}

// Needs myCam, so start() calls it after looking the camera up.
void VehicleCameraController::SetupLayerCullDistances() {
    SceneCamera* cam = myCam.get();
    if (!cam) return;
    cam->layerCullDistances = drivingLayerCullDistances({muitoPerto, perto, media, longe, muitoLonge});
}

// A missing SceneCamera is logged and the set-up goes on: the code that uses myCam tests it for
// null, so the camera object still moves.
void VehicleCameraController::start() {
    myCam = getComponent<SceneCamera>();
    if (SceneCamera* cam = myCam.get()) {
        cam->nearClipPlane = kNearClip;
        cam->farClipPlane =
            drivingFarClip(VXTools::isMobilePlatform(), Engine::current().quality().level(), cam->farClipPlane);
    } else {
        Log::error("VehicleCameraController on \"" + gameObject().name() + "\": no SceneCamera on the object");
    }
    Setup();
    SetupLayerCullDistances();
}

void VehicleCameraController::update() {
    // Back to the wanted place before the steps read it.
    transform().setPosition(transform().position() - sceneryPush_);
    // Cleared here because keepOutOfScenery() returns early in the seat and garage modes. An old
    // push left in place would be subtracted again each frame and the camera would drift.
    sceneryPush_ = vec3(0.0f);
    if (cameraInput().wentDown(changeCameraKey)) ChangeCamera();
    // The key, the setters and the shot loop all just write the mode; this one comparison gives
    // each of them the same reset, once per change.
    if (mode != m_prevMode) {
        setPosition = true;
        ResetCamera();
        applyFieldOfView();
        m_prevMode = mode;
    }
    switch (mode) {
        case Mode::Fixed: DoFixedCamera(); break;
        case Mode::SmoothFollow: DoSmoothFollow(); break;
        case Mode::MouseOrbit: DoMouseOrbit(); break;
        case Mode::Rotate: DoRotateCamera(); break;
        case Mode::FrontZoom: DoFrontZoom(); break;
        case Mode::FrontZoom2: DoFrontZoom2(); break;
        case Mode::Side: DoSideCamera(); break;
        default: break;
    }
    // Comes after the step, as it tests the place the step has just chosen.
    keepOutOfScenery();
}

// drivingFieldOfView_ is both the saved angle and the mark that one is saved. Entering the seat
// with 60 stores 60; leaving it restores 60 and sets the store to 0. The test before saving keeps
// a second call in the seat from storing the seat's own angle.
void VehicleCameraController::applyFieldOfView() {
    SceneCamera* cam = myCam.get();
    if (!cam) return;
    if (mode == Mode::Fixed) {
        if (drivingFieldOfView_ <= 0.0f) drivingFieldOfView_ = cam->fieldOfView;
        cam->fieldOfView = seatFieldOfView;
    } else if (drivingFieldOfView_ > 0.0f) {
        cam->fieldOfView = drivingFieldOfView_;
        drivingFieldOfView_ = 0.0f;
    }
}

// Acts on the orbit and the chase alone. With the wanted place 10 m from the aim and a wall 7 m
// out, the camera stands at 6.6 m and the push holds the 3.4 m between them, which the next
// update() gives back.
void VehicleCameraController::keepOutOfScenery() {
    if (mode != Mode::MouseOrbit && mode != Mode::SmoothFollow) return;
    if (!target.get()) return;
    Transform& self = transform();
    const vec3 wanted = self.position();
    const vec3 clear = clearOfScenery(aimPoint(), wanted);
    sceneryPush_ = clear - wanted;
    self.setPosition(clear);
}

void VehicleCameraController::startGarageShotLoop() {
    // Two loops running side by side would both advance the mode and cut the shots short.
    if (loopStarted_) stopSequence(loop_);
    loop_ = startSequence(garageShotLoop());
    loopStarted_ = true;
}

// Endless coroutine that waits out the current shot and then moves to the next. It also runs on
// during a drive, where it leaves the mode alone and goes on waiting with the last shot's length.
Sequence VehicleCameraController::garageShotLoop() {
    for (;;) {
        changePositionTruck = true;
        if (isGarageShot(mode)) speedTransition = garageShotStep(mode).seconds;
        if (speedTransition > 0.0f) {
            co_await waitSeconds(speedTransition);
        } else {
            co_await nextFrame();  // a zero length must not spin within one frame
        }
        // The mode is read again after the wait, since a drive may have begun meanwhile; without
        // this test the loop would pull the camera back into a garage shot.
        if (isGarageShot(mode)) mode = garageShotStep(mode).next;
    }
}

Transform* VehicleCameraController::seatOrTarget() const {
    if (GameObject* seat = targetFixedPosition.get()) return &seat->transform();
    if (GameObject* t = target.get()) return &t->transform();
    return nullptr;
}

// The offset is turned by the truck's heading alone, so pitch and roll on rough ground do not
// swing the aim. At heading 90 an offset of (0, 2, 3) becomes (3, 2, 0). Without a target the
// camera's own position comes back, so callers check the target first.
vec3 VehicleCameraController::aimPoint() const {
    const GameObject* t = target.get();
    if (!t) return transform().position();
    const Transform& tt = t->transform();
    return tt.position() + math::angleAxis(tt.eulerAngles().y, math::kUp) * aimOffset;
}

// Expects the target to be a direct child of the truck root. A target without a parent gives null;
// the seat's topmost ancestor is used only when there is no target at all.
Transform* VehicleCameraController::truckRoot() const {
    if (GameObject* t = target.get()) return t->transform().parent();
    if (GameObject* seat = targetFixedPosition.get()) return seat->transform().root();
    return nullptr;
}

// The garage steps call this before they move the camera, because their local positions are meant
// in the truck root's frame.
void VehicleCameraController::attachToTruckRoot() {
    if (Transform* root = truckRoot()) transform().setParent(root, true);
}

bool VehicleCameraController::overUI() const { return pointerOverUI && pointerOverUI(); }

// Look-around from the seat: the drag changes a yaw and pitch relative to the seat, and the view
// eases towards them while the position follows the seat directly. Without a seat object the
// target takes its place.
void VehicleCameraController::DoFixedCamera() {
    Transform* seat = seatOrTarget();
    if (!seat) return;
    const PrimaryPointer pointer = primaryPointer(cameraInput());
    const vec2 now = lookPointer(pointer);
    if (pointer.held) {
        if (!overUI() && mouseActiveFrame) {
            // A fixed turn a frame, however fast the drag.
            const vec2 d = controls::camera::direction(now - mouseLastPos);
            newEulerAngles += vec2(d.x * orbitSettings.horizontalSpeed, d.y * orbitSettings.verticalSpeed);
        }
    } else {
        mouseLastPos = vec2(0.0f);
    }
    mouseLastPos = now;
    // A finger that lands is not a drag yet: on a touch screen the pointer jumps to it, which
    // would otherwise turn the view towards wherever it landed.
    mouseActiveFrame = pointer.held;

    // The range is lopsided: the view turns as far as straight back to the left, but only 110
    // degrees to the right.
    newEulerAngles.x = std::clamp(newEulerAngles.x, -180.0f, 110.0f);
    newEulerAngles.y = std::clamp(newEulerAngles.y, -40.0f, 70.0f);
    // Grows from 0 at yaw -90 to 1 at yaw -180. At -135 it is (135 - 90) / 90 = 0.5, which moves
    // the head 0.6 m to the left.
    desvioX = newEulerAngles.x < -90.0f ? (std::abs(newEulerAngles.x) - 90.0f) / 90.0f : 0.0f;

    Transform& self = transform();
    const quat wanted = math::fromEuler(seat->eulerAngles() + vec3(newEulerAngles.y, newEulerAngles.x, 0.0f));
    // The weight is the frame time times the damping: 0.02 s at 4 covers 8 percent of the
    // remaining turn.
    self.setRotation(controls::camera::slerp(self.rotation(), wanted, time().deltaTime * orbitSettings.orbitDamping));
    // Not smoothed, as a camera that lagged behind the seat would leave the cab at speed.
    self.setPosition(seat->position() - seat->right() * desvioX * kHeadLean);
}

// Chase camera: heading and height ease towards their goals, while the distance along the heading
// is applied in full, so the truck cannot run away from the camera.
void VehicleCameraController::DoSmoothFollow() {
    GameObject* t = target.get();
    if (!t) return;
    const CameraSmoothFollowSettings& s = smoothFollowSettings;
    const float dt = time().deltaTime;
    const vec3 targetPos = t->transform().position();
    // A paused frame (dt 0) has no velocity to learn from.
    if (dt > 0.0f) {
        const vec3 velocity = (targetPos - m_smoothLastPos) / dt;
        m_smoothLastPos = targetPos;
        // At 1 m/s or less the direction of travel is mostly noise, so the last velocity and
        // heading are kept.
        if (glm::length(velocity) > 1.0f) {
            m_smoothVelocity = controls::camera::lerp(m_smoothVelocity, velocity, s.velocityDamping * dt);
            // Heading is measured from +z towards +x: a velocity of (5, 0, 5) gives 45 degrees.
            m_smoothTargetAngle = glm::degrees(std::atan2(m_smoothVelocity.x, m_smoothVelocity.z));
        }
    }
    // Overrides the heading found from the velocity. The velocity is tracked either way, so
    // followVelocity can be switched on during a drive.
    if (!s.followVelocity) m_smoothTargetAngle = t->transform().eulerAngles().y;

    Transform& self = transform();
    const float wantedHeight = targetPos.y + s.height;
    // The place's own heading, not the camera's: looking at the aim from off to the side turns the
    // camera away from it.
    m_smoothYaw = controls::camera::signedAngle(controls::camera::lerpAngle(m_smoothYaw, m_smoothTargetAngle + sideAngle, s.rotationDamping * dt));
    const float yaw = m_smoothYaw;
    const float height = math::lerp(self.position().y, wantedHeight, s.heightDamping * dt);
    // For a target at the origin, yaw 24 and distance 10 put the camera at about x -4.07, z -9.14:
    // behind and to the left.
    vec3 position = targetPos - math::angleAxis(yaw, math::kUp) * math::kForward * s.distance;
    position.y = height;
    self.setPosition(position);
    self.lookAt(aimPoint() + math::kUp * s.height * s.viewHeightRatio);
}

// Orbit round the aim point. While the pointer is up, or was pressed over the UI, the stored
// offset turns with the truck; during a drag the camera's rotation and the zoom distance set the
// place, and the offset is stored anew for the release.
void VehicleCameraController::DoMouseOrbit() {
    GameObject* t = target.get();
    if (!t) return;
    const Input& in = cameraInput();
    Transform& self = transform();
    const Transform& tt = t->transform();
    const vec3 pivot = aimPoint();

    // Released: keep the offset and swing it round with the truck.
    auto followTruck = [&] {
        const float yaw = tt.eulerAngles().y;
        // If the heading went from 30 to 40 degrees, the offset turns by 10, which keeps the
        // camera on the same side of the truck.
        difToLerp = math::angleAxis(yaw - rotationOffset, math::kUp) * difToLerp;
        rotationOffset = yaw;
        self.setPosition(pivot + difToLerp);
        self.lookAt(pivot);
    };

    const PrimaryPointer pointer = primaryPointer(in);
    const vec2 now = lookPointer(pointer);
    if (!pointer.held) {
        const vec3 angles = self.eulerAngles();
        // Read back from the pose, so that the next drag starts from the view on screen and not
        // from the angles of the last one.
        newEulerAngles = vec2(angles.y, controls::camera::signedAngle(angles.x));
        mouseLastPos = vec2(0.0f);
        mouseActiveFrame = false;
        followTruck();
        return;
    }
    if (overUI()) {
        // A press over the UI starts no orbit. A drag that began outside it stays active when it
        // crosses the UI: the turning pauses, but the camera keeps following below.
        if (!mouseActiveFrame) {
            followTruck();
            return;
        }
    } else {
        if (mouseActiveFrame) {
            const vec2 d = controls::camera::direction(now - mouseLastPos);
            newEulerAngles += vec2(d.x * orbitSettings.horizontalSpeed, d.y * orbitSettings.verticalSpeed);
            // Only the pitch is limited, which keeps the camera from going over the top; the yaw
            // may pass a full turn.
            newEulerAngles.y = std::clamp(newEulerAngles.y, orbitSettings.minVerticalAngle, orbitSettings.maxVerticalAngle);
            // The roll keeps the current quaternion's z, as the orbit always has (well under a degree).
            const quat wanted = math::fromEuler(vec3(newEulerAngles.y, newEulerAngles.x, self.rotation().z));
            self.setRotation(controls::camera::slerp(self.rotation(), wanted, time().deltaTime * orbitSettings.orbitDamping));
        }
        mouseLastPos = now;
        mouseActiveFrame = true;
    }

    // The scroll wheel exists only on desktop builds.
    const float wheel = VXTools::isMobilePlatform() ? 0.0f : in.axis("Mouse ScrollWheel");
    // A wheel value of 0.1 at speed 10 brings the goal 1 m closer. std::clamp needs ordered
    // limits, and frameRig() keeps maxDistance at or above minDistance.
    m_orbitNewDistance = std::clamp(m_orbitNewDistance - wheel * orbitSettings.distanceSpeed, orbitSettings.minDistance,
                                    orbitSettings.maxDistance);
    m_orbitDistance = math::lerp(m_orbitDistance, m_orbitNewDistance, orbitSettings.distanceDamping * time().deltaTime);

    // Rebuilt from rotation and distance rather than from the old position, so the aim stays
    // centred however the truck moved.
    self.setPosition(pivot + self.rotation() * vec3(0.0f, 0.0f, -m_orbitDistance));
    difToLerp = self.position() - pivot;
    rotationOffset = tt.eulerAngles().y;
}

void VehicleCameraController::DoRotateCamera() {
    Transform* look = seatOrTarget();
    Transform* root = truckRoot();
    if (!look || !root) return;
    attachToTruckRoot();
    Transform& self = transform();
    // 5 degrees a second make 100 degrees over the 20 seconds of this shot.
    self.rotateAround(root->position(), self.up(), 5.0f * time().deltaTime);
    const GameObject* t = target.get();
    self.lookAt(t ? t->transform().position() : look->position());
}

void VehicleCameraController::DoFrontZoom() {
    Transform* root = truckRoot();
    if (!root) return;
    attachToTruckRoot();
    Transform& self = transform();
    // Turns against the Rotate shot, 20 degrees in its 10 seconds, and does not aim at the truck
    // again afterwards.
    self.rotateAround(root->position(), self.up(), -2.0f * time().deltaTime);
}

void VehicleCameraController::DoFrontZoom2() {
    if (!truckRoot()) return;
    attachToTruckRoot();
    Transform& self = transform();
    const vec3 local = self.localPosition();
    // Only x differs from the present position, so the camera slides straight across.
    const vec3 goal{cameraFrontZoom2Settings._FinalPosition.x, local.y, local.z};
    // At 0.5 m a second the 3.5 second shot covers 1.75 m, from x -0.239 to about 1.51, and
    // changes before the goal at 2.
    self.setLocalPosition(controls::camera::moveTowards(local, goal, 0.5f * time().deltaTime));
}

void VehicleCameraController::DoSideCamera() {
    if (!truckRoot()) return;
    attachToTruckRoot();
    Transform& self = transform();
    const vec3 local = self.localPosition();
    const vec3 goal{local.x, local.y, cameraSideSettings._FinalPosition.z};
    // The 2 m from z 3 to 5 take 5 seconds at this speed, so the camera rests for the last second
    // of the shot.
    self.setLocalPosition(controls::camera::moveTowards(local, goal, 0.4f * time().deltaTime));
    // With the start at z 3 from Setup() the turn runs along with the slide from the first frame.
    if (self.localPosition().z > 2.0f) {
        self.setLocalRotation(controls::camera::rotateTowards(self.localRotation(),
                                                        math::fromEuler(cameraSideSettings._FinalRotation),
                                                        1.0f * time().deltaTime));
    }
}
