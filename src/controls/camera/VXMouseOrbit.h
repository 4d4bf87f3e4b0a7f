#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class PinchZoom2;

// Orbit camera around a pivot: drag to turn (the turn rate grows with the finger's distance from
// where the drag began), pinch to zoom (PinchZoom2 on the same object), and after 300 frames
// without a touch it swings back to the centre by itself. Runs after all frame updates so that
// this frame's pinch is known.
class VXMouseOrbit : public engine::Component {
public:
    static constexpr int kFramesBeforeCentring = 300;

    float distance = 15.0f;
    bool FirstClick = false;         // a drag is under way (MouseStart holds its start)
    engine::vec3 MouseStart{0.0f};
    float CameraAngleX = 180.0f;     // yaw, degrees
    float CameraAngleY = 0.0f;       // pitch, degrees
    engine::Ref<engine::GameObject> target;
    float speedOfRotationX = 1.0f;
    float speedOfRotationY = 0.5f;
    int ctdReset = 0;                // frames since the target appeared
    engine::vec3 firstPosition{0.0f};
    float minYAngle = -30.0f;
    float maxYAngle = 10.0f;
    bool canCenterView = false;
    int CLICK_BEGAN = 1;
    int CLICK_END = 0;
    int stateClick = 0;
    int ctdClick = 0;                // frames without a touch
    engine::Ref<PinchZoom2> pinch;
    float firstDistance = 0.0f;
    float sumFirstDistance = 0.0f;
    float alturaCamera = 0.25f;      // height as a share of the distance
    bool centerViewEnable = true;

    void centerView() { canCenterView = true; }
    void changeClickState(int state);

    void start() override;
    void lateUpdate() override;

private:
    bool firstPositionTaken_ = false;
};
