/*
 * Orbits a camera by drag and pinch, and recentres it when left alone. Each lateUpdate() takes the
 * distance from the pinch component, turns the two angles by the drag, builds the pose from them
 * and aims at the target last, after the height limit has moved the camera. start() must have run
 * before, as it finds the pinch component and stores the base distance.
 */
#include "controls/camera/VXMouseOrbit.h"

#include <algorithm>

#include "controls/camera/PinchZoom2.h"
#include "controls/camera/PrimaryPointer.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {

// Takes off or adds a single turn, so 190 becomes -170; an angle more than one turn out of range
// stays out of range.
float wrapOnce(float degrees) {
    if (degrees > 180.0f) return degrees - 360.0f;
    if (degrees < -180.0f) return degrees + 360.0f;
    return degrees;
}

// A finger that began or moved counts as touching, one that ended does not, a resting one leaves
// the answer as it was; without a finger down the mouse button decides.
bool isTouching(const Input& input) {
    bool touching = false;
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
            case TouchPhase::Moved: touching = true; break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: touching = false; break;
            case TouchPhase::Stationary: break;
        }
    }
    return touching || primaryPointer(input).held;
}

}  // namespace

void VXMouseOrbit::changeClickState(int state) {
    // Judges the state of the previous call, then stores the new one, so the idle count begins one
    // call after the release.
    if (stateClick == CLICK_BEGAN) {
        ctdClick = 0;
        canCenterView = false;
    } else if (stateClick == CLICK_END) {
        if (++ctdClick > kFramesBeforeCentring) canCenterView = centerViewEnable;
    }
    stateClick = state;
}

void VXMouseOrbit::start() {
    if (!pinch) pinch = getComponent<PinchZoom2>();
    if (!pinch) pinch = gameObject().addComponent<PinchZoom2>();
    ctdReset = 0;
    // With the default distance of 15 the scale may run from -4.5 to 22.5, which makes the orbit
    // 10.5 to 37.5 long.
    pinch->maxDistance = distance * 1.5f;
    pinch->minDistance = -distance * 0.3f;
    firstDistance = distance;
}

void VXMouseOrbit::lateUpdate() {
    GameObject* t = target.get();
    if (!t) {
        ctdReset = 1;
        return;
    }
    PinchZoom2* zoom = pinch.get();
    distance = sumFirstDistance + firstDistance + (zoom ? zoom->scale : 0.0f);
    Transform& self = transform();
    const vec3 targetPos = t->transform().position();

    // True on the second frame with a target, or on the first one after the target was missing.
    if (ctdReset == 1) {
        self.setPosition(firstPosition);
        CameraAngleX = CameraAngleY = 0.0f;
    }

    if (!(zoom && zoom->changed)) {
        const Input& in = cameraInput();
        const bool touching = isTouching(in);
        changeClickState(touching ? CLICK_BEGAN : CLICK_END);
        if (touching) {
            const vec2 pointer = primaryPointer(in).position;
            if (!FirstClick) {
                MouseStart = vec3(pointer, 0.0f);
                FirstClick = true;
            }
            const float dt = time().deltaTime;
            // The offset from the drag's start is a turn rate: 100 pixels at speed 1 and a 0.02 s
            // frame give 2 degrees, again each frame while the finger rests there.
            CameraAngleX = wrapOnce(CameraAngleX + (pointer.x - MouseStart.x) * speedOfRotationX * dt);
            CameraAngleY = wrapOnce(CameraAngleY + (pointer.y - MouseStart.y) * -speedOfRotationY * dt);
            CameraAngleY = std::clamp(CameraAngleY, minYAngle, maxYAngle);
        } else {
            FirstClick = false;
        }
    }

    self.setRotation(math::fromEuler(vec3(CameraAngleY, CameraAngleX, 0.0f)));
    // At distance 15 this is 15 back and 3.75 up.
    self.setLocalPosition(self.up() * (distance * alturaCamera) - self.forward() * distance);

    // Each frame takes 5 percent off both angles, so a yaw of 100 needs about 90 frames to fall to
    // 1.
    if (canCenterView) {
        CameraAngleX *= 0.95f;
        CameraAngleY *= 0.95f;
        // Negative angles count as centred at once.
        if (CameraAngleX <= 1.0f && CameraAngleY <= 1.0f) canCenterView = false;
    }

    const float floor = distance > 30.0f ? 2.0f : 1.0f;
    if (vec3 p = self.position(); p.y < floor) {
        p.y = floor;
        self.setPosition(p);
    }

    self.lookAt(targetPos);
    if (!firstPositionTaken_) {
        firstPosition = self.position();
        firstPositionTaken_ = true;
    }
    ++ctdReset;
}
